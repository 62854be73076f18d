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
//
// While the program starts (setStarting(true)) a quit request only ends
// the loop, so that a wait for an answer during the start (an alert) ends
// too, and is remembered: once started, the program quits through
// quitApplication() as it would have in its run loop.

#include "appshell/timers/idletimer.h"

class ProcessSignalWatcher final : public IdleTimer {
 public:
  ProcessSignalWatcher() = default;

  // Not counted: the watcher lives in the program entry's frame.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  void onTimer() override;

  /// Whether quit requests are taken as during the program's start.
  void setStarting(bool starting) { starting_ = starting; }
  /// True once a quit request came while starting.
  bool wasQuitRequestedWhileStarting() const { return quitWhileStarting_; }
  /// Quits the current application as a signal does (its refusal is
  /// logged and overruled); without one ends the loop.
  void quitApplication();

 private:
  bool starting_ = false;
  bool quitWhileStarting_ = false;
};
