// The headless drag operation: made through the plug-in manager, run by
// the installed driver, the views under the pointer get enter, over, leave
// and drop, and the run tells how the drag ended.

#include "platform/gui/views/dragoperation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/views/nativeview.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/unknownimplementation.h"

namespace {

std::vector<std::string> events;

class LoggingHandler final : public UnknownImplementation<IDragHandler> {
 public:
  explicit LoggingHandler(bool takes) : takes_(takes) {}
  bool dragEnter(const DragEvent& e) override { return log("enter", e); }
  bool dragOver(const DragEvent& e) override { return log("over", e); }
  bool dragLeave(const DragEvent& e) override { return log("leave", e); }
  bool drop(const DragEvent& e) override { return log("drop", e) && takes_; }
  bool afterDrag() override { return true; }
  bool hasSprite() const override { return false; }

 private:
  ~LoggingHandler() override = default;
  bool log(const char* what, const DragEvent& e) {
    events.push_back(std::string(what) + " " + std::to_string(e.where.x));
    return true;
  }
  bool takes_;
};

/// A view object whose drag handler takes drops, refuses them, or that
/// makes no handler at all.
class Target final : public UnknownImplementation<IUserControl> {
 public:
  enum Kind { kTakes, kRefuses, kNone };
  explicit Target(Kind kind) : kind_(kind) {}
  bool handleEvent(GuiEvent&) override { return false; }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent& e) override {
    if (kind_ == kNone) return nullptr;
    e.session->setDropResult(DropResult::kTargetPlaces);
    return new LoggingHandler(kind_ == kTakes);
  }
  IUnknown* getController() override { return nullptr; }

 private:
  ~Target() override = default;
  Kind kind_;
};

struct TargetView {
  NativeView* view = new NativeView;
  explicit TargetView(Target::Kind kind) {
    auto* target = new Target(kind);
    view->setUserControl(target);
    target->release();
  }
  ~TargetView() { view->release(); }
};

/// A new operation made the way views make it, released at the end of the
/// scope.
struct Operation {
  IDragOperation* op = nullptr;
  Operation() {
    void* out = nullptr;
    if (GetPlugInManager()->createInstance(IDragOperation::kClassId, IDragOperation::iid, &out) == kResultOk)
      op = static_cast<IDragOperation*>(out);
  }
  ~Operation() {
    if (op) op->release();
  }
  IDragOperation* operator->() const { return op; }
};

struct DriverReset {
  DriverReset() { events.clear(); }
  ~DriverReset() {
    DragOperation::setDriver({});
    DragOperation::setDetector({});
  }
};

}  // namespace

TEST(DragOperation, EndsAsTheTargetAnswers) {
  DriverReset reset;
  TargetView takes(Target::kTakes), refuses(Target::kRefuses), none(Target::kNone);
  struct Case {
    NativeView* over;
    bool cancel;
    DropResult result;
    int32_t ending;
  } cases[] = {
      {takes.view, false, DropResult::kTargetPlaces, IDragOperation::kDropped},
      {refuses.view, false, DropResult::kNone, IDragOperation::kRefused},
      {none.view, false, DropResult::kNone, IDragOperation::kOutside},
      {nullptr, false, DropResult::kNone, IDragOperation::kOutside},
      {takes.view, true, DropResult::kNone, IDragOperation::kCanceled},
  };
  for (const Case& c : cases) {
    DragOperation::setDriver([&c](DragOperation& op) {
      op.moveTo(c.over, Point{1, 0});
      op.moveTo(c.over, Point{2, 0});
      if (c.cancel)
        op.cancel();
      else
        op.releasePointer();
      op.releasePointer();  // after the end: nothing
    });
    Operation op;
    ASSERT_NE(op.op, nullptr);
    EXPECT_EQ(op->run(), c.result);
    EXPECT_EQ(op->getEnding(), c.ending);
    EXPECT_EQ(op->getReleaseView(), c.cancel ? nullptr : c.over);
    EXPECT_EQ(op->run(), DropResult::kNone);  // an operation runs once
  }
  // Enter once, over at each move, then the drop or the leave.
  EXPECT_EQ(events, (std::vector<std::string>{"enter 1", "over 1", "over 2", "drop 2", "enter 1", "over 1", "over 2",
                                              "drop 2", "enter 1", "over 1", "over 2", "leave 2"}));
}

TEST(DragOperation, MovingBetweenViewsAndWithoutDriver) {
  DriverReset reset;
  TargetView first(Target::kTakes), second(Target::kTakes);
  DragOperation::setDriver([&](DragOperation& op) {
    op.moveTo(first.view, Point{1, 0});
    op.moveTo(second.view, Point{2, 0});
    op.releasePointer();
  });
  Operation op;
  EXPECT_EQ(op->run(), DropResult::kTargetPlaces);
  EXPECT_EQ(events, (std::vector<std::string>{"enter 1", "over 1", "leave 2", "enter 2", "over 2", "drop 2"}));
  EXPECT_TRUE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{}, 1)));
  EXPECT_FALSE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{}, 0)));
  // A detector decides for primary presses only (a click is no drag).
  int asked = 0;
  DragOperation::setDetector([&asked](INativeView*, const MouseEvent& e) { return ++asked, e.where.x > 3; });
  EXPECT_TRUE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{4, 0}, 1)));
  EXPECT_FALSE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{1, 0}, 1)));
  EXPECT_FALSE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{4, 0}, 0)));
  EXPECT_EQ(asked, 2);

  // Without a driver nothing drags: a press starts no drag, a run ends at
  // once as canceled.
  DragOperation::setDriver({});
  EXPECT_FALSE(DragOperation::detectDrag(first.view, MouseEvent(MouseEvent::kPressed, Point{}, 1)));
  Operation idle;
  EXPECT_EQ(idle->run(), DropResult::kNone);
  EXPECT_EQ(idle->getEnding(), IDragOperation::kCanceled);
  // The operation is the drag object the views see.
  void* session = nullptr;
  ASSERT_EQ(idle->queryInterface(IDragSession::iid, &session), kResultOk);
  EXPECT_EQ(session, static_cast<IDragSession*>(idle.op));
  static_cast<IDragSession*>(session)->release();
}
