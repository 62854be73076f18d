#pragma once
// The tracking of one press: the first, the previous and the current mouse
// event, and the hooks a handler overrides (onBegin, onMove, onRelease).
//   begin(e):  all three events become e; onBegin.
//   move(e, f): current = e; result = onMove(f); previous = current.
//   end(e, c): unless canceled, current = e; onRelease(c).
// Move flags: 1 the position changed, 2 the keys changed.

#include "platform/gui/views/imousehandler.h"

class AbstractMouseHandler : public IMouseHandler {
 public:
  AbstractMouseHandler() = default;
  AbstractMouseHandler(const AbstractMouseHandler&) = default;
  AbstractMouseHandler& operator=(const AbstractMouseHandler&) = delete;
  virtual ~AbstractMouseHandler() = default;

  uint32_t getFlags() const override { return flags; }
  /// Then, in help mode, the help tip of what is under the pointer.
  void begin(const MouseEvent& event) override;
  bool move(const MouseEvent& event, int32_t moveFlags) override;
  /// The modifier word of event (its word at byte 24) into currentEvent's
  /// keys; false.
  bool updateKeys(const ViewEvent& event) override;
  void end(const MouseEvent& event, bool canceled) override;

  virtual void onBegin() {}
  /// True: keep tracking.
  virtual bool onMove(int32_t moveFlags) { return (void)moveFlags, true; }
  virtual void onRelease(bool canceled) { (void)canceled; }
  /// No handler answers anything but false.
  virtual bool onPeriodic() { return false; }

  uint32_t flags = 0;
  MouseEvent firstEvent;
  MouseEvent previousEvent;
  MouseEvent currentEvent;
};
