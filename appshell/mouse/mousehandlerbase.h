#pragma once
// The base of touch handlers: the native view of the control that made the
// handler (held) and the gestures the handler wants, each {code, priority}.
//   begin(t)  -> onTouchBegin(t)
//   move(t)   -> onTouchMove(t) for touch types 0 to 2, else false
//   end(t, c) -> onTouchEnd(t, c) unless the touch type is 5 (cancel)

#include <utility>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/itouchhandler.h"

class MouseHandlerBase : public ITouchHandler {
 public:
  /// view is held (may be null).
  explicit MouseHandlerBase(INativeView* view);
  MouseHandlerBase(const MouseHandlerBase&) = delete;
  MouseHandlerBase& operator=(const MouseHandlerBase&) = delete;
  virtual ~MouseHandlerBase() = default;

  void begin(const TouchEvent& event) override { onTouchBegin(event); }
  bool move(const TouchEvent& event) override;
  void end(const TouchEvent& event, bool canceled) override;
  bool getRequiredGesture(int32_t index, int32_t& code, int32_t& priority) const override;
  bool gesture(const GestureEvent& event) override { return (void)event, false; }

  virtual void onTouchBegin(const TouchEvent& event) { (void)event; }
  virtual bool onTouchMove(const TouchEvent& event) { return (void)event, true; }
  virtual void onTouchEnd(const TouchEvent& event, bool canceled) { (void)event, (void)canceled; }

  /// Adds a gesture the handler wants.
  void addRequiredGesture(int32_t code, int32_t priority);
  int32_t countRequiredGestures() const { return static_cast<int32_t>(requiredGestures.size()); }

 protected:
  ObjectReference<INativeView> view;
  std::vector<std::pair<int32_t, int32_t>> requiredGestures;
};
