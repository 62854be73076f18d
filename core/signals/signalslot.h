#pragma once
// Observer slots: bind messages of one subject to a member function.
//
// A SignalSlot is an observer record owned by exactly one SignalSlotList; the
// list's owner destroys it (in its own destructor or through disconnect).
// Slots are not counted: retain and release answer 1.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "platform/system/kernel/isubject.h"

class SignalSlotList;

class SignalSlot : public IObserver {
 public:
  /// filter: message id to pass on ("" = every message); subject: borrowed.
  SignalSlot(const CString& filter, ISubject* subject);
  /// Removes itself from the subject when still registered.
  virtual ~SignalSlot();
  SignalSlot(const SignalSlot&) = delete;
  SignalSlot& operator=(const SignalSlot&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  /// "destroyed" unregisters the slot (once) and forgets the subject; then a
  /// message that passes the filter is handed to invoke.
  void notify(ISubject* subject, IMessage& message) override;
  /// Called for each message that passes the filter.
  virtual void invoke(IMessage& message) = 0;

  /// Registers with the subject when it has one and is not yet registered.
  void advise();

  ISubject* getSubject() const { return subject_; }
  const CString& getFilter() const { return filter_; }
  bool isAdvised() const { return (flags_ & kAdvised) != 0; }

 private:
  friend class SignalSlotList;
  static constexpr int32_t kAdvised = 1;
  SignalSlot* next_ = nullptr;
  SignalSlot* previous_ = nullptr;
  CString filter_;
  ISubject* subject_;
  int32_t flags_ = 0;
};

/// A slot that calls target->*method(message).
template <class T>
class MemberSignalSlot final : public SignalSlot {
 public:
  using Method = void (T::*)(IMessage& message);
  MemberSignalSlot(const CString& filter, ISubject* subject, T* target, Method method)
      : SignalSlot(filter, subject), target_(target), method_(method) {}
  void invoke(IMessage& message) override { (target_->*method_)(message); }

 private:
  T* target_;
  Method method_;
};

/// The slots of one owner; destroys them on removeAll, disconnect and in its
/// destructor.
class SignalSlotList {
 public:
  SignalSlotList() = default;
  ~SignalSlotList() { removeAll(); }
  SignalSlotList(const SignalSlotList&) = delete;
  SignalSlotList& operator=(const SignalSlotList&) = delete;

  /// Appends slot (taken over) at the tail and registers it with its subject.
  SignalSlot* append(SignalSlot* slot);
  /// Creates a slot calling target->*method for messages of subject whose id
  /// matches filter ("" or null: every message), appends and registers it.
  /// subject is borrowed; null gives a slot that never fires.
  template <class T>
  SignalSlot* connect(ISubject* subject, const char* filter, T* target, void (T::*method)(IMessage&)) {
    return append(new MemberSignalSlot<T>(CString(filter), subject, target, method));
  }
  /// As connect, for any object (its ISubject is used; nothing for null or an
  /// object without one).
  template <class T>
  SignalSlot* connect(IUnknown* subject, const char* filter, T* target, void (T::*method)(IMessage&)) {
    auto s = queryReference<ISubject>(subject);
    if (!s) return nullptr;
    return connect(s.get(), filter, target, method);
  }

  /// Destroys every slot and empties the list.
  void removeAll();
  /// Destroys every slot whose subject is subject; null does nothing.
  void disconnect(ISubject* subject);
  int32_t count() const;
  bool isEmpty() const { return head_ == nullptr; }

 private:
  void unlink(SignalSlot* slot);
  SignalSlot* head_ = nullptr;
  SignalSlot* tail_ = nullptr;
};
