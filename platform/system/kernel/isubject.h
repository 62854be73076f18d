#pragma once
// The notification interfaces shared by the system library's signal handler
// and the application's objects: subjects, observers and messages.
//
// A subject is identified by its ISubject pointer, an observer by its
// IObserver pointer. CString and Variant are the application core's value
// types; they are only named here (the system library never reads a
// message's contents, it only counts and hands messages on).

#include <cstdint>

#include "platform/text/iunknown.h"

class CString;
class Variant;
class IObserver;
class SubjectState;

/// A named notification with up to eight arguments.
class IMessage : public IUnknown {
 public:
  static constexpr UID iid{0xD943E242, 0xF8C7, 0x4ED8, 0x80, 0x5C, 0x4C, 0x47, 0x85, 0x46, 0xB1, 0x14};
  /// The message id ("changed", "destroyed", ...). Lent.
  virtual const CString& getID() const = 0;
  virtual int32_t getArgCount() const = 0;
  /// The argument at index; a shared empty Variant for an index outside
  /// 0..count-1. Lent.
  virtual const Variant& getArg(int32_t index) const = 0;

 protected:
  ~IMessage() = default;
};

/// Something that can be observed.
class ISubject : public IUnknown {
 public:
  static constexpr UID iid{0xDEFB56D5, 0x495E, 0x4F17, 0x9D, 0x52, 0xFA, 0xD4, 0x8B, 0x2F, 0xC8, 0x71};
  /// Registers observer (borrowed: it must remove itself before it dies).
  virtual void addObserver(IObserver* observer) = 0;
  virtual void removeObserver(IObserver* observer) = 0;
  /// Delivers message to every observer's notify before returning.
  virtual void signal(IMessage& message) = 0;
  /// Queues message (retained by the queue; the caller keeps its own
  /// reference) for delivery to the observers from the run loop.
  virtual void deferSignal(IMessage* message) = 0;
  /// The slot in which the signal handler keeps what it knows of this
  /// subject (its observers, its pending messages), so that a notification
  /// finds them without a lookup. The subject holds the slot, null at first,
  /// and never frees what it points to: the handler sets and frees that (a
  /// subject that moves the slot tells the handler: moveSubjectSlot). Lent;
  /// null from a subject that keeps none (nobody can observe it then).
  virtual SubjectState** subjectSlot() = 0;

 protected:
  ~ISubject() = default;
};

/// Receives notifications.
class IObserver : public IUnknown {
 public:
  static constexpr UID iid{0xFBB66AB6, 0xCDF0, 0x4E39, 0x8E, 0x8E, 0x0C, 0xB9, 0x9F, 0x06, 0x2C, 0x46};
  /// subject is the sender's identity, or null for a message posted directly
  /// to this observer. message is lent for the call.
  virtual void notify(ISubject* subject, IMessage& message) = 0;

 protected:
  ~IObserver() = default;
};
