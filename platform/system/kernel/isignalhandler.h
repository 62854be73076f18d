#pragma once
// The system library's signal handler: observer registration, immediate
// signals, and the queue of deferred messages delivered from the run loop.

#include <cstdint>

#include "platform/system/kernel/isubject.h"

class ISignalHandler : public IUnknown {
 public:
  static constexpr UID iid{0x8C1F4E27, 0x63AB, 0x4D05, 0xB1, 0x9E, 0x2A, 0x70, 0xE5, 0x4C, 0x13, 0xD8};

  /// Registers observer with subject (both borrowed). Registering the same
  /// pair twice keeps one registration. kInvalidArgument for null.
  virtual tresult advise(ISubject* subject, IObserver* observer) = 0;
  /// Removes the registration; kResultFalse when there was none.
  virtual tresult unadvise(ISubject* subject, IObserver* observer) = 0;
  /// Calls notify(subject, message) on every observer registered when the
  /// call starts, in registration order, skipping those removed meanwhile.
  virtual tresult signal(ISubject* subject, IMessage& message) = 0;
  /// Queues message for the observers of subject. The queue retains both the
  /// message and the subject until the message is delivered or cancelled, so
  /// a subject is never destroyed under its pending messages.
  virtual tresult deferSignal(ISubject* subject, IMessage* message) = 0;
  /// deferSignal with a new "changed" message. kNotImplemented until the
  /// application core has installed its message factory.
  virtual tresult deferChanged(ISubject* subject) = 0;
  /// True when an observer is registered with subject now. A deferred
  /// "changed" of a subject without observers would reach no one.
  virtual bool hasObservers(ISubject* subject) const = 0;
  /// Drops every pending message of subject (releasing what the queue held).
  virtual tresult cancelSubject(ISubject* subject) = 0;
  /// Queues message (retained) for observer alone, due after delayMs
  /// milliseconds (0 and negative: at the next pump). observer is borrowed: an
  /// observer that dies with posts pending cancels them (cancelObserver).
  /// Delivered as notify(null, message).
  virtual tresult post(IObserver* observer, IMessage* message, int32_t delayMs) = 0;
  /// Drops every pending post to observer.
  virtual tresult cancelObserver(IObserver* observer) = 0;

  /// Factory of new messages (count 1) with an id, installed by the
  /// application core so that deferChanged can make "changed". Null removes
  /// it.
  using MessageFactory = IMessage* (*)(const char* id);
  virtual void setMessageFactory(MessageFactory factory) = 0;
  /// A new message (count 1, the caller releases it) with id and no
  /// arguments, made by the installed factory: how the libraries below the
  /// application core name what they signal. Null without a factory.
  [[nodiscard]] virtual IMessage* newMessage(const char* id) = 0;

  /// Called by a dying object with its identities (either may be null, both
  /// borrowed for the call): drops its observer list, removes it as observer
  /// from every subject it is still registered with, and drops the pending
  /// messages of it as subject and as observer. Keeps a later object at the
  /// same address from inheriting any of that state.
  virtual void forgetObject(ISubject* subject, IObserver* observer) = 0;
  /// A subject keeps its slot at to from now on instead of at from (both
  /// borrowed): what from held moves to it, and from is emptied.
  virtual void moveSubjectSlot(SubjectState** from, SubjectState** to) = 0;

 protected:
  ~ISignalHandler() = default;
};
