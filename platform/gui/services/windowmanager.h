#pragma once
// The window manager of the headless GUI library. Without windows it has
// none to bring forward or to place; it answers from the AnswerScript:
//   "activateOtherInstance"  default 0: the running instance was not activated
// and records "restoreWindowState", "storeWindowState" and
// "applicationReady".

#include <cstdint>

class WindowManager {
 public:
  static WindowManager& instance();

  /// Brings the other running instance of the program to the front; true
  /// when it did. flags: 1.
  bool activateOtherInstance(int32_t flags);
  /// Tells the window manager that the application's windows may be
  /// shown (true, once the theme is loaded) or not.
  void setApplicationReady(bool ready);
  bool isApplicationReady() const { return ready_; }
  /// Restores / stores the windows' places from / into the user settings.
  void restoreWindowState();
  void storeWindowState();

 private:
  WindowManager() = default;
  bool ready_ = false;
};
