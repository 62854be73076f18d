#pragma once
// Receives the messages of a named channel while enabled.

#include "core/text/cstring.h"
#include "platform/system/kernel/isubject.h"

class SignalSink {
 public:
  /// observer is borrowed and must outlive the sink's enabled time.
  explicit SignalSink(const CString& channel, IObserver* observer = nullptr);
  /// Disables the sink.
  ~SignalSink();
  SignalSink(const SignalSink&) = delete;
  SignalSink& operator=(const SignalSink&) = delete;

  /// Sets the observer; only while disabled (false otherwise).
  [[nodiscard]] bool setObserver(IObserver* observer);
  /// Registers (true) or removes (false) the observer with the channel;
  /// nothing when the state does not change.
  void enable(bool on);
  bool isEnabled() const { return enabled_; }

 private:
  void apply(bool add);
  CString channel_;
  IObserver* observer_;
  bool enabled_ = false;
};
