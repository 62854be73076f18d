#pragma once
// The counting, identity and observers of a library object with one
// interface of its own that others observe: derive from
// SubjectImplementation<IMyInterface> and implement only the interface's
// operations. Observers are kept by the signal handler (borrowed: an
// observer removes itself before it dies); a pending deferred message keeps
// the object alive until it is delivered.

#include <atomic>
#include <cstdint>

#include "platform/system/kernel/isignalhandler.h"
#include "platform/system/systemlibrary.h"

template <class Interface>
class SubjectImplementation : public Interface, public ISubject {
 public:
  SubjectImplementation(const SubjectImplementation&) = delete;
  SubjectImplementation& operator=(const SubjectImplementation&) = delete;

  /// Interface, ISubject and IUnknown (as Interface), retained; else
  /// kNoInterface and null.
  tresult queryInterface(const UID& iid, void** out) override {
    if (provideInterface<Interface>(this, iid, out, IUnknown::iid)) return kResultOk;
    if (provideInterface<ISubject>(this, iid, out)) return kResultOk;
    return noInterface(out);
  }
  int32_t retain() override { return ++count_; }
  int32_t release() override {
    int32_t n = --count_;
    if (n == 0) delete this;
    return n;
  }

  void addObserver(IObserver* observer) override { GetSignalHandler()->advise(asSubject(), observer); }
  void removeObserver(IObserver* observer) override { GetSignalHandler()->unadvise(asSubject(), observer); }
  void signal(IMessage& message) override { GetSignalHandler()->signal(asSubject(), message); }
  void deferSignal(IMessage* message) override { GetSignalHandler()->deferSignal(asSubject(), message); }
  SubjectState** subjectSlot() override { return &state_; }

  /// The identity under which observers hear from this object.
  ISubject* asSubject() { return static_cast<ISubject*>(this); }

 protected:
  SubjectImplementation() = default;
  /// Drops the observer list kept for this object.
  virtual ~SubjectImplementation() { GetSignalHandler()->forgetObject(asSubject(), nullptr); }

  /// Tells the observers a message named id without arguments: at once, or
  /// (deferred) from the run loop. Nothing when no message can be made.
  void signalNamed(const char* id, bool deferred) {
    IMessage* message = GetSignalHandler()->newMessage(id);
    if (!message) return;
    if (deferred)
      deferSignal(message);
    else
      signal(*message);
    message->release();
  }

 private:
  std::atomic<int32_t> count_{1};
  SubjectState* state_ = nullptr;  // the signal handler's
};
