#pragma once
// Opens on purpose the gap a busy machine can open between the X server's
// focus-out of one window and the focus-in of the next: while held, the
// focus-in events the server sends GTK's display are kept back (everything
// else, the focus-out among it, goes on), and handed on when released.
// Kept apart: Xlib's names clash with the system's own.
//
// Owns copies of the events it keeps back. GUI thread only.

#include <memory>

class FocusInHold {
 public:
  /// Starts holding (on the default display; holds nothing when it is not
  /// X11).
  FocusInHold();
  /// Releases.
  ~FocusInHold();
  FocusInHold(const FocusInHold&) = delete;
  FocusInHold& operator=(const FocusInHold&) = delete;

  /// Whether a focus-in event is held back.
  bool isHolding() const;
  /// Hands the held events on to GTK in the order they came and holds
  /// nothing more.
  void release();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
