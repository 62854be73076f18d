#pragma once
// The signal handler of the system library.
//
// Observers are kept per subject in registration order, in a small state
// the handler makes when a subject gets its first observer or pending
// message and frees when it has neither; the subject holds the pointer to
// it (ISubject::subjectSlot), so a notification and the death of an
// unwatched subject look nothing up. Deferred messages
// wait in one queue ordered by due time and, for equal due times, by the
// order they were queued (first in, first out); pump() delivers them. The
// run loop calls pump() on every pass; tests call it directly and drive time
// through setClock().
//
// Everything runs on the GUI thread; nothing here is locked.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/system/kernel/isignalhandler.h"

class SignalHandler final : public ISignalHandler {
 public:
  /// The process's handler (never destroyed).
  static SignalHandler& instance();

  SignalHandler();
  /// Frees every subject state and empties the slots that point to them.
  ~SignalHandler();
  SignalHandler(const SignalHandler&) = delete;
  SignalHandler& operator=(const SignalHandler&) = delete;

  // IUnknown (the handler is not counted: retain and release answer 1)
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  // ISignalHandler
  tresult advise(ISubject* subject, IObserver* observer) override;
  tresult unadvise(ISubject* subject, IObserver* observer) override;
  tresult signal(ISubject* subject, IMessage& message) override;
  tresult deferSignal(ISubject* subject, IMessage* message) override;
  tresult deferChanged(ISubject* subject) override;
  tresult cancelSubject(ISubject* subject) override;
  tresult post(IObserver* observer, IMessage* message, int32_t delayMs) override;
  tresult cancelObserver(IObserver* observer) override;

  /// Delivers every queued message that is due now and was queued before this
  /// call started (messages queued by the deliveries wait for the next pump,
  /// so a handler that re-posts itself cannot loop). Answers the number
  /// delivered.
  int32_t pump();

  /// Number of queued messages.
  int32_t pendingCount() const { return static_cast<int32_t>(queue_.size()); }
  /// Milliseconds until the next queued message is due (0 when one is due
  /// now), or -1 when the queue is empty. Lets a run loop sleep.
  int64_t nextDueIn() const;

  /// Millisecond clock used for delays; the default is the system's ticks
  /// (SystemClock), so a run loop and its timers share one time.
  /// An empty function restores the default.
  void setClock(std::function<uint64_t()> clock);
  uint64_t now() const;

  // ISignalHandler: the hooks of the application core
  void setMessageFactory(MessageFactory factory) override { factory_ = factory; }
  [[nodiscard]] IMessage* newMessage(const char* id) override { return factory_ ? factory_(id) : nullptr; }
  void forgetObject(ISubject* subject, IObserver* observer) override;
  void moveSubjectSlot(SubjectState** from, SubjectState** to) override;

  /// True when observer is registered with subject.
  bool isAdvised(ISubject* subject, IObserver* observer) const;
  bool hasObservers(ISubject* subject) const override;

 private:
  struct Pending {
    uint64_t due;
    uint64_t seq;
    ISubject* subject;    // retained; null for a post
    IObserver* observer;  // borrowed; null for a subject message
    IMessage* message;    // retained
  };
  // What an observer takes part in: registrations with subjects and posts
  // queued to it. Only observers with either have an entry.
  struct ObserverCounts {
    int32_t advised = 0;
    int32_t posted = 0;
  };
  static SubjectState* stateOf(ISubject* subject);
  SubjectState* makeState(ISubject* subject);
  /// Compacts state once no signal walks it and frees it when it has
  /// neither observers nor pending messages (or its subject has gone).
  void settle(SubjectState* state);
  /// Takes state off the list of live states (states_).
  void unlist(SubjectState* state);
  void dropObserverEntry(SubjectState* state, size_t index);
  void countObserver(IObserver* observer, int32_t advised, int32_t posted);
  void enqueue(Pending entry);
  /// Books an entry out of the queue (after it was taken off the list).
  void unqueue(const Pending& entry);
  static void dispose(Pending& entry);

  // Every state still held by its subject, for the death of an observer.
  std::vector<SubjectState*> states_;
  std::unordered_map<IObserver*, ObserverCounts> observerCounts_;
  std::list<Pending> queue_;
  uint64_t nextSeq_ = 0;
  std::function<uint64_t()> clock_;
  MessageFactory factory_ = nullptr;
};
