#pragma once
// Sends messages on a named channel ("Orvo.Application", "Orvo.Settings").
// The channel is the system library's atom of that name, resolved on first
// use and held until the source dies.

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "platform/system/kernel/isubject.h"

class SignalSource {
 public:
  explicit SignalSource(const CString& channel);
  SignalSource(const SignalSource&) = delete;
  SignalSource& operator=(const SignalSource&) = delete;

  /// Delivers message to the channel's observers now.
  void signal(IMessage& message);
  /// Queues message (retained by the queue) for the channel's observers.
  void deferSignal(IMessage* message);

  const CString& getChannel() const { return channel_; }

 private:
  ISubject* subject();
  CString channel_;
  ObjectReference<ISubject> subject_;  // resolved on first use
};
