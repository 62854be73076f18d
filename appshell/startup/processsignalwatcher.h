#pragma once
// Turns the process signals (ProcessSignals) into the application's own
// requests, on every pass of the run loop: SIGINT and SIGTERM quit the
// application as File|Quit would (without asking the desktop), except that
// a component refusing to quit does not keep the program: the refusal is
// logged ("Quit refused by "<component>"; ...") and the program ends with
// its normal shutdown (the settings saved) all the same; SIGUSR1
// signals "RequestRestart" on "Orvo.Application" without the question
// (there is no one at the console to answer it). Without an application the
// loop just ends.

#include "appshell/timers/idletimer.h"

class ProcessSignalWatcher final : public IdleTimer {
 public:
  ProcessSignalWatcher() = default;

  // Not counted: the watcher lives in the program entry's frame.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  void onTimer() override;
};
