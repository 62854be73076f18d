#pragma once
// The desktop of the headless GUI library: whether the program may quit
// now, and commands the desktop takes itself. Answers from the AnswerScript:
//   "quitReady"       default 1: nothing on the desktop holds the quit up
//   "desktopCommand"  detail "category|name"; default 0: the desktop does
//                     not take it

#include <cstdint>

class Desktop {
 public:
  static Desktop& instance();

  bool isQuitReady();
  /// True when the desktop took the command itself.
  bool handleCommand(const char* category, const char* name);

 private:
  Desktop() = default;
};
