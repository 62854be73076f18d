#pragma once

#include <cstdint>

/// The program's window: with a display named in the environment (DISPLAY
/// or WAYLAND_DISPLAY) that opens, the GUI library runs on it and the main
/// window ("MainWindow", the list of speakers) opens with the first pass of
/// the run loop, after the application's start-up, with the application's
/// menu bar above it; the console says on which display. Closing the main window quits the application as File|Quit
/// does. While the display is up, the application hears of the system's
/// sleep and wake (over the system bus, when there is one) and of the user
/// leaving its windows and coming back ("appSuspended", "appInactive",
/// "appResumed"). Without a display the program runs headless as before.
class DisplayStartup {
 public:
  /// Enters the program's forms and, when a display opens, the backend and
  /// the opening of the main window. True when the display opened.
  static bool begin();
  /// Closes the windows (before the application's shutdown takes what they
  /// show). Nothing when no display opened.
  static void closeWindows();
  /// Withdraws the backend (after the run). Nothing when none.
  static void end();

 private:
  /// After the application's start-up (the runtime's own initializer).
  static constexpr int32_t kOpenOrder = 1000;
  /// Start-up step: queues the opening of the main window. True.
  static bool postMainWindow();
};
