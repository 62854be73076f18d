#pragma once
// The process signals a desktop program answers: SIGINT and SIGTERM ask for
// a normal quit, SIGUSR1 for a restart. The handlers only set a flag; the
// run loop reads the flags between passes and the program acts on them
// there, through its ordinary quit and restart.
//
// install() blocks the three signals on the calling thread (and on threads
// it starts later); the run loop unblocks them only while it waits, through
// waitMask() in ppoll, so a signal always ends a wait at once and never
// lands in the middle of a pass.

#include <signal.h>

class ProcessSignals {
 public:
  /// Installs the handlers and blocks the signals on the calling thread
  /// (the GUI thread). True when installed by this call; false when they
  /// already were or sigaction failed (nothing changed then).
  static bool install();
  /// Restores the former handlers and signal mask and drops pending
  /// requests. Nothing when not installed.
  static void uninstall();
  static bool isInstalled();

  /// The mask to wait with: the thread's former mask without the three
  /// signals. Null while not installed (then a wait keeps the thread's mask).
  static const sigset_t* waitMask();

  /// True once per SIGINT/SIGTERM received since the last call.
  static bool takeQuitRequest();
  /// True once per SIGUSR1 received since the last call.
  static bool takeRestartRequest();
  /// True while a request waits to be taken.
  static bool hasRequest();
};
