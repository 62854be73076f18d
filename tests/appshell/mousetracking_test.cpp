// Mouse and touch tracking: the three events of a mouse handler, move flags,
// touch input through the touch adapter, gestures and touch feedback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/mouse/gesturehandler.h"
#include "appshell/mouse/mousehandler.h"
#include "appshell/mouse/touchhandler.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/views/touchfeedback.h"
#include "tests/appshell/viewtesting.h"

namespace {

// Holds what the handlers leave behind. It lives outside them, so a test can still read the calls
// and events after a handler is released.
struct Track {
  std::vector<std::string> calls;
  std::vector<int32_t> moveFlags;
  MouseEvent first, previous, current;
};

class LoggingHandler : public UserControl::MouseHandler {
 public:
  // The handler keeps a reference to track, so the track must outlive it. The owner may be null,
  // as in the tests that drive a handler without a view.
  LoggingHandler(UserControl* owner, Track& track, uint32_t handlerFlags) : MouseHandler(owner), track(track) {
    flags = handlerFlags;
  }
  void onBegin() override { note("begin"); }
  // Stores the flags before noting the call, and answers true so that the tracking goes on.
  bool onMove(int32_t f) override {
    track.moveFlags.push_back(f);
    note("move");
    return true;
  }
  void onRelease(bool canceled) override { note(canceled ? "release canceled" : "release"); }

 private:
  // Copies all three events on every callback. A test therefore sees them as they stood inside the
  // latest callback, such as the previous event while onMove ran.
  void note(const char* what) {
    track.calls.emplace_back(what);
    track.first = firstEvent, track.previous = previousEvent, track.current = currentEvent;
  }
  Track& track;
};

// Makes a new handler for each press but gives them all the same track, so the calls of successive
// handlers line up in one list.
class TrackingControl : public UserControl {
 public:
  TrackingControl(const Rect& size, Track& track, uint32_t handlerFlags = 0)
      : UserControl(size), track(track), handlerFlags(handlerFlags) {}
  IMouseHandler* createMouseHandler(const MouseEvent&) override {
    return new LoggingHandler(this, track, handlerFlags);
  }
  // Passes itself to the base's two-argument overload. The touch handler made there drives the
  // mouse handler that createMouseHandler returns.
  ITouchHandler* createTouchHandler(const TouchEvent& e) override { return UserControl::createTouchHandler(this, e); }
  // Keeps the point exactly as it arrives, which shows whether it was converted before it reached
  // the control.
  bool onGesture(const GestureEvent& e) override {
    gestures.push_back(e.where);
    return true;
  }
  Track& track;
  uint32_t handlerFlags;
  std::vector<Point> gestures;
};

// A window with the view at (30, 40) inside a panel at (100, 200).
struct Scene {
  // Declared before view, which holds a reference to it. Members go in reverse order, so the view
  // is gone before the track.
  Track track;
  NativeView* window = new NativeView;
  NativeView* panel = new NativeView;
  ViewOf<TrackingControl> view;
  // The offsets add up to (130, 240): the window point (140, 250) used by the touch tests is (10,
  // 10) in the view.
  explicit Scene(uint32_t handlerFlags = 0) : view(Rect{30, 40, 130, 90}, track, handlerFlags) {
    panel->setSize(Rect{100, 200, 400, 400});
    window->makeWindow();
    window->addView(panel);
    panel->addView(view.native);
  }
  ~Scene() {
    panel->release();
    window->release();
  }
};

// Id 7 is the touch being followed. The keys, the device and the device data get marked values so
// that a test can tell they were carried over to the mouse event.
TouchEvent touch(int32_t type, const TouchInfo* touches, int32_t count, int32_t id = 7) {
  TouchEvent t(type, id, touches, count);
  t.keys = 0x08;
  t.inputDevice = MouseEvent::kTouchInput;
  t.deviceData[3] = 0xAB;
  return t;
}

}  // namespace

// Each move is compared with the event before it, so the order of the rows matters. Bit 1 stands
// for the position and bit 2 for the keys: going from (5, 5) with keys 9 to (6, 7) with keys 1
// changes both and gives 3.
TEST(MouseHandler, MovesReportWhatChanged) {
  struct Row {
    Point where;
    uint32_t keys;
    int32_t flags;
  } rows[] = {
      {{5, 5}, 1, 1},      // the position only
      {{5, 5}, 1 | 8, 2},  // the keys only
      {{6, 7}, 1, 3},      // both
      {{6, 7}, 1, 0},      // neither
  };
  ViewOf<TrackingControl> view(Rect{0, 0, 50, 50}, *new Track);
  Track& track = view.control->track;
  view.native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{1, 1}, 1));
  for (const Row& row : rows) view.native->mouseMove(MouseEvent(MouseEvent::kMoved, row.where, row.keys));
  // Asserted, because the loop below indexes four entries.
  ASSERT_EQ(track.moveFlags.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(track.moveFlags[i], rows[i].flags) << i;
  delete &track;
}

TEST(MouseHandler, KeepsTheFirstThePreviousAndTheCurrentEvent) {
  Track track;
  // No view takes part here. The test holds the only reference it made with new and gives it up at
  // the end.
  auto* handler = new LoggingHandler(nullptr, track, 0);
  handler->begin(MouseEvent(MouseEvent::kPressed, Point{1, 2}, 1));
  EXPECT_EQ(track.first.where, (Point{1, 2}));
  EXPECT_EQ(track.current.where, (Point{1, 2}));
  handler->move(MouseEvent(MouseEvent::kMoved, Point{3, 4}, 1), 1);
  EXPECT_EQ(track.previous.where, (Point{1, 2}));  // seen inside onMove
  EXPECT_EQ(track.current.where, (Point{3, 4}));
  // The second move shifts (3, 4) from current to previous, while first stays at the press.
  handler->move(MouseEvent(MouseEvent::kMoved, Point{5, 6}, 1), 1);
  EXPECT_EQ(track.previous.where, (Point{3, 4}));
  EXPECT_EQ(track.first.where, (Point{1, 2}));

  // A raw key event carries the key state in data[2]. updateKeys copies it into the current event
  // and answers false, with no move needed.
  ViewEvent keys(EventClass::kKey, 0);
  keys.data[2] = 0x48;
  EXPECT_FALSE(handler->updateKeys(keys));
  EXPECT_EQ(handler->currentEvent.keys, 0x48u);

  handler->end(MouseEvent(MouseEvent::kReleased, Point{9, 9}, 0), true);
  EXPECT_EQ(track.current.where, (Point{5, 6}));  // canceled: the last move stays current
  // Called directly, the handler reports this second end as well. The event is now taken over, so
  // current goes from (5, 6) to (9, 9).
  handler->end(MouseEvent(MouseEvent::kReleased, Point{9, 9}, 0), false);
  EXPECT_EQ(track.current.where, (Point{9, 9}));
  EXPECT_EQ(track.calls.back(), "release");
  handler->release();
}

TEST(MouseHandler, HelpModeShowsAHelpTipOnThePress) {
  HelpManager& help = HelpManager::instance();
  // The help manager is shared by the whole process, so the test compares with the count it found,
  // not with a fixed number.
  int32_t before = help.countHelpTips();
  help.setHelpMode(true);
  Track track;
  auto* handler = new LoggingHandler(nullptr, track, 0);
  handler->begin(MouseEvent());
  // Turned off before the second press, which must add no tip. This also leaves the shared manager
  // out of help mode for later tests.
  help.setHelpMode(false);
  handler->begin(MouseEvent());
  EXPECT_EQ(help.countHelpTips(), before + 1);
  handler->release();
}

TEST(TouchHandler, TouchesDriveTheMouseHandlerInViewCoordinates) {
  Scene scene;
  // The followed touch is the second entry, so a handler that simply took the first one would
  // report the wrong place. Its time of 2500 milliseconds becomes 2.5 seconds.
  TouchInfo touches[2] = {{3, {0, 0}, 0}, {7, {150, 260}, 2500}};
  ASSERT_TRUE(scene.view.native->touchBegin(touch(TouchEvent::kBegin, touches, 2)));
  const MouseEvent& press = scene.track.first;
  EXPECT_EQ(press.eventType, MouseEvent::kPressed);
  EXPECT_EQ(press.where, (Point{20, 20}));  // 150 - 100 - 30, 260 - 200 - 40
  // The touch's own keys are kept and the primary button is added, so the mouse handler sees a
  // finger as a drag with that button.
  EXPECT_EQ(press.keys, 0x08u | MouseEvent::kPrimaryButton);
  EXPECT_DOUBLE_EQ(press.eventTime, 2.5);
  EXPECT_EQ(press.inputDevice, MouseEvent::kTouchInput);
  EXPECT_EQ(press.deviceData[3], 0xAB);
  EXPECT_EQ(press.extra1, 0);

  // Only x changes: 155 - 100 - 30 gives 25, and the move flags are 1 for the position alone.
  touches[1].where = Point{155, 260};
  EXPECT_TRUE(scene.view.native->touchMove(touch(TouchEvent::kMove, touches, 2)));
  EXPECT_EQ(scene.track.current.where, (Point{25, 20}));
  EXPECT_EQ(scene.track.moveFlags.back(), 1);

  // A touch id the collection lacks: (0, 0) without keys.
  MouseEvent lost = UserControl::TouchHandler::toMouseEvent(touch(TouchEvent::kMove, touches, 2, 99), 3, nullptr);
  EXPECT_EQ(lost.where, (Point{0, 0}));
  EXPECT_EQ(lost.keys, 0u);
  EXPECT_EQ(lost.extra1, -1);
}

TEST(TouchHandler, ATouchThatEndsDuringAMoveEndsTheHandlerOnce) {
  Scene scene;
  TouchInfo touches[1] = {{7, {140, 250}, 0}};
  scene.view.native->touchBegin(touch(TouchEvent::kBegin, touches, 1));
  // Fetched while the touch is still tracked. The adapter stays with the view after its mouse
  // handler is gone, so it can be asked below.
  auto* adapter = static_cast<UserControl::TouchHandler*>(scene.view.native->getTouchHandler());
  EXPECT_TRUE(scene.view.native->touchMove(touch(TouchEvent::kEnd, touches, 1)));
  EXPECT_EQ(adapter->getMouseHandler(), nullptr);
  // The end that follows finds no handler and calls none.
  scene.view.native->touchEnd(touch(TouchEvent::kEnd, touches, 1), false);
  // The count matches whole strings and would miss a "release canceled". The check of the last
  // call rules out one that came afterwards.
  EXPECT_EQ(std::count(scene.track.calls.begin(), scene.track.calls.end(), "release"), 1);
  EXPECT_EQ(scene.track.calls.back(), "release");
}

TEST(TouchHandler, ACanceledTouchIsNotPassedOnAndLaterTypesStopTracking) {
  Scene scene;
  TouchInfo touches[1] = {{7, {140, 250}, 0}};
  scene.view.native->touchBegin(touch(TouchEvent::kBegin, touches, 1));
  // A type that is neither a move nor an end stops the tracking: the answer is false and the mouse
  // handler gets no onMove.
  EXPECT_FALSE(scene.view.native->touchMove(touch(TouchEvent::kEnter, touches, 1)));
  scene.view.native->touchEnd(touch(TouchEvent::kCancel, touches, 1), true);
  EXPECT_EQ(scene.track.calls, std::vector<std::string>{"begin"});
}

TEST(TouchHandler, FeedbackFollowsTheFingerOnlyWhenTheHandlerAsks) {
  // Each round builds its own scene, so no feedback is carried from one flag value to the next.
  for (uint32_t flags : {0u, 0x10u, 0x20u}) {
    Scene scene(flags);
    TouchInfo touches[1] = {{7, {140, 250}, 0}};
    scene.view.native->touchBegin(touch(TouchEvent::kBegin, touches, 1));
    touches[0].where = Point{145, 250};
    scene.view.native->touchMove(touch(TouchEvent::kMove, touches, 1));
    auto* adapter = static_cast<UserControl::TouchHandler*>(scene.view.native->getTouchHandler());
    auto* feedback = static_cast<TouchFeedback*>(adapter->getFeedback());
    if (flags == 0) {
      EXPECT_EQ(feedback, nullptr);
      continue;
    }
    ASSERT_NE(feedback, nullptr) << flags;
    EXPECT_EQ(feedback->getView(), scene.view.native);
    // The feedback stays in window coordinates, (145, 250), although the mouse handler gets (15,
    // 10) for the same touch.
    EXPECT_EQ(feedback->getPosition(), (Point{145, 250}));
    EXPECT_EQ(feedback->getFlags(), flags);
  }
}

TEST(GestureHandler, HandsGesturesInViewCoordinatesAndListsItsGestures) {
  Scene scene;
  auto* handler = new UserControl::GestureHandler(scene.view.control);
  handler->addRequiredGesture(3, 0);
  // The gestures are listed in the order they were added, so this one has index 1. Index 2 is past
  // the end and gives false.
  handler->addRequiredGesture(0x200000, 2);
  GestureEvent g;
  g.where = Point{150, 260};
  // Converts the point, calls the control's onGesture and passes on its answer.
  EXPECT_TRUE(handler->gesture(g));
  ASSERT_EQ(scene.view.control->gestures.size(), 1u);
  EXPECT_EQ(scene.view.control->gestures[0], (Point{20, 20}));
  int32_t code = 0, priority = 0;
  EXPECT_TRUE(handler->getRequiredGesture(1, code, priority));
  EXPECT_EQ(code, 0x200000);
  EXPECT_EQ(priority, 2);
  EXPECT_TRUE(handler->getRequiredGesture(0, code, priority));
  EXPECT_FALSE(handler->getRequiredGesture(2, code, priority));
  handler->release();
}

TEST(MouseHandler, AMoveThatTakesTheViewOffItsWindowEndsTheTrackingOnce) {
  // Whatever the handler answers after its view left the window, the
  // tracking ended with the removal (canceled) and nothing is ended again.
  for (bool keepTracking : {true, false}) {
    Scene scene;
    class Leaving : public LoggingHandler {
     public:
      Leaving(Scene& scene, bool keep) : LoggingHandler(nullptr, scene.track, 0), scene(scene), keep(keep) {}
      bool onMove(int32_t f) override {
        // Logged before the removal, so that "move" comes ahead of the "release canceled" the
        // removal causes.
        LoggingHandler::onMove(f);
        // Runs while the view's mouseMove is still on the stack. When onMove returns, the view no
        // longer has a mouse handler.
        scene.panel->removeView(scene.view.native);
        return keep;
      }
      Scene& scene;
      bool keep;
    };
    auto* handler = new Leaving(scene, keepTracking);
    scene.view.native->trackMouse(handler, MouseEvent(MouseEvent::kPressed, Point{1, 1}, 1));
    handler->release();  // the view holds it
    // True for both answers of the handler, since the move itself was handled.
    EXPECT_TRUE(scene.view.native->mouseMove(MouseEvent(MouseEvent::kMoved, Point{2, 2}, 1)));
    EXPECT_EQ(scene.view.native->getMouseHandler(), nullptr);
    EXPECT_EQ(scene.track.calls, (std::vector<std::string>{"begin", "move", "release canceled"})) << keepTracking;
  }
}

TEST(MouseHandler, APressWhileTrackingEndsTheFormerHandlerAsCanceled) {
  // A handler is released only after its end, so a drag never leaves an
  // edit open: a second press (another button) cancels the first tracking.
  Scene scene;
  NativeView* view = scene.view.native;
  view->mouseDown(MouseEvent(MouseEvent::kPressed, Point{1, 1}, 1));
  // The keys hold both buttons, as they would when a second one goes down during a drag.
  view->mouseDown(MouseEvent(MouseEvent::kPressed, Point{2, 2}, 1 | 2));
  EXPECT_EQ(scene.track.calls, (std::vector<std::string>{"begin", "release canceled", "begin"}));
  auto* handed = new LoggingHandler(nullptr, scene.track, 0);
  // A handler handed in from outside follows the same rule as one the view creates: the running
  // one is canceled before the new one begins.
  view->trackMouse(handed, MouseEvent(MouseEvent::kPressed, Point{3, 3}, 1));
  handed->release();
  view->mouseUp(MouseEvent(MouseEvent::kReleased, Point{3, 3}, 0));
  // Three begins and three ends, each begin closed before the next. Only the last ends normally,
  // through mouseUp.
  EXPECT_EQ(scene.track.calls,
            (std::vector<std::string>{"begin", "release canceled", "begin", "release canceled", "begin", "release"}));
}
