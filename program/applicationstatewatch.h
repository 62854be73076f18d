#pragma once
// What the application hears of the system and the user while the display
// is up: the system's sleep and wake (logind, over the system bus) and the
// user leaving its windows and coming back, told to the application as
// "appSuspended", "appInactive" and "appResumed" (ApplicationStateSender).
//
// Owns its watchers and sender. GUI thread only.

#include "appshell/application/applicationstatesender.h"
#include "platform/gui/gtk/gtkactivitywatcher.h"
#include "platform/gui/gtk/gtksleepwatcher.h"

class ApplicationStateWatch {
 public:
  /// Tells target (lent; null: the current application).
  explicit ApplicationStateWatch(IObserver* target = nullptr) : sender_(target) {}
  ApplicationStateWatch(const ApplicationStateWatch&) = delete;
  ApplicationStateWatch& operator=(const ApplicationStateWatch&) = delete;

  /// Starts watching (the display must be up for the windows' activity).
  void start();
  /// Stops watching; nothing more is told.
  void stop();

  const ApplicationStateSender& getSender() const { return sender_; }
  /// The sleep watcher (lent), for a test that waits for its subscription.
  const GtkSleepWatcher& getSleepWatcher() const { return sleep_; }

 private:
  ApplicationStateSender sender_;
  GtkSleepWatcher sleep_{[this](bool sleeping) { sender_.setSleeping(sleeping); }};
  GtkActivityWatcher activity_{[this](bool active) { sender_.setActive(active); }};
};
