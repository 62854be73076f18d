#pragma once
// The touch feedback of the headless GUI library: keeps its view, its last
// position and flags, and how often it moved.

#include "platform/gui/views/itouchfeedback.h"
#include "platform/text/unknownimplementation.h"

class TouchFeedback final : public UnknownImplementation<ITouchFeedback> {
 public:
  TouchFeedback() = default;
  /// Enters the class with the plug-in manager.
  static void registerClass();

  void attach(INativeView* view) override { view_ = view; }
  void update(Point p, uint32_t flags) override;

  INativeView* getView() const { return view_; }
  Point getPosition() const { return position_; }
  uint32_t getFlags() const { return flags_; }
  int32_t countUpdates() const { return updates_; }

 private:
  ~TouchFeedback() override = default;
  INativeView* view_ = nullptr;
  Point position_;
  uint32_t flags_ = 0;
  int32_t updates_ = 0;
};
