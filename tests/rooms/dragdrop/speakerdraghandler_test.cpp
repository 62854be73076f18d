// Speakers dragged over the room canvas: from the network list into the
// room, across it, onto other speakers and out of it. Each drag is a
// scripted drag operation (the GUI library's headless driver) started the
// way the canvas starts it, by a press on a speaker.
//
// The canvas is 400 x 300 with the program's grid (40; offsets 0 and 10);
// items are 80 x 60.

#include "rooms/dragdrop/speakerdraghandler.h"

#include <gtest/gtest.h>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/views/idragoperation.h"
#include "rooms/dragdrop/speakerdragindicator.h"
#include "rooms/views/speakeritemview.h"
#include "speakers/components/speakercomponent.h"
#include "tests/rooms/roomcanvastesting.h"

namespace {

struct Step {
  enum Kind { kOver, kOutside, kRelease, kCancel } kind;
  Point where{};
};

/// Installs a driver that plays steps over the canvas of c.
void script(RoomCanvas& c, std::vector<Step> steps) {
  NativeView* canvas = c.view.native;
  DragOperation::setDriver([canvas, steps](DragOperation& op) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::kOver:
          op.moveTo(canvas, s.where);
          break;
        case Step::kOutside:
          op.moveTo(nullptr, s.where);
          break;
        case Step::kRelease:
          op.releasePointer();
          break;
        case Step::kCancel:
          op.cancel();
          break;
      }
    }
  });
}

/// Presses on the speaker of id (a drag starts when a driver is installed)
/// and delivers what the drop posted.
bool pressOn(RoomCanvas& c, const char* id) {
  Point at = c.where(id);
  bool handled =
      c.view.native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{at.x + 5, at.y + 5}, MouseEvent::kPrimaryButton));
  c.view.native->mouseUp(MouseEvent(MouseEvent::kReleased, Point{at.x + 5, at.y + 5}, 0));
  deliverPosted();
  return handled;
}

/// A drag of items from outside (the network list) played over the canvas.
DropResult dragIn(RoomCanvas& c, std::vector<IUnknown*> items, std::vector<Step> steps) {
  script(c, std::move(steps));
  auto op = adoptReference(new DragOperation);
  for (IUnknown* item : items) op->addItem(item);
  const DropResult result = op->run();
  deliverPosted();
  return result;
}

void makeSub(SpeakerNetworkItem* item) {
  item->getSpeakerComponent()->getDeviceParams().model->setValue(Variant(String("QS-J1")), false);
}

}  // namespace

TEST(SpeakerDragHandler, DragAcrossTheCanvasLandsOnTheNearestFreeSpot) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeLive("B", 200, 10);
  c.show();
  // (245, 30) snaps to (240, 10), which overlaps B: the nearest free spot
  // of ring 1 is right of B (the spot on B's corner would swap and is as
  // near, but comes later in the walk).
  script(c, {{Step::kOver, {100, 100}}, {Step::kOver, {245, 30}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "A"));
  EXPECT_EQ(c.where("A"), (Point{280, 10}));
  EXPECT_EQ(c.where("B"), (Point{200, 10}));
  EXPECT_EQ(c.room->countPositions(), 2);
  // The canvas was rebuilt from the room: A's item is at its new place.
  Rect frame;
  c.speakerViewOf("A")->getSize(frame);
  EXPECT_EQ(frame.left, 280);
}

TEST(SpeakerDragHandler, OntoALiveSpeakersCornerSwaps) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeLive("B", 200, 10);
  c.show();
  script(c, {{Step::kOver, {210, 20}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "A"));
  EXPECT_EQ(c.where("A"), (Point{200, 10}));
  EXPECT_EQ(c.where("B"), (Point{0, 10}));
  EXPECT_FALSE(c.view.control->isSwapping());
}

TEST(SpeakerDragHandler, ASwapBrokenOffDoesNotCarryIntoTheNextDrag) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeLive("B", 200, 10);
  c.show();
  script(c, {{Step::kOver, {210, 20}}, {Step::kCancel}});
  EXPECT_TRUE(pressOn(c, "A"));
  EXPECT_EQ(c.where("A"), (Point{0, 10}));
  // The next drag, of a new speaker onto a free spot, places it.
  SpeakerNetworkItem* n = c.live.add("N");
  EXPECT_EQ(dragIn(c, {n->asUnknown()}, {{Step::kOver, {100, 200}}, {Step::kRelease}}), DropResult::kTargetPlaces);
  EXPECT_EQ(c.where("N"), (Point{80, 170}));
  EXPECT_EQ(c.where("B"), (Point{200, 10}));
}

TEST(SpeakerDragHandler, ANewSpeakerReplacesAnAbsentOneOnItsCorner) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeAbsent("GONE", 120, 90);
  c.show();
  SpeakerNetworkItem* n = c.live.add("N");
  EXPECT_EQ(dragIn(c, {n->asUnknown()}, {{Step::kOver, {125, 95}}, {Step::kRelease}}), DropResult::kTargetPlaces);
  EXPECT_EQ(c.room->findPosition(String("GONE")), nullptr);
  EXPECT_EQ(c.where("N"), (Point{120, 90}));
  EXPECT_TRUE(n->isSelected());
  EXPECT_EQ(c.room->countPositions(), 2);
}

TEST(SpeakerDragHandler, SubwoofersAndFullRangeSpeakersDoNotMix) {
  RoomCanvas c;
  c.show();
  SpeakerNetworkItem* sub = c.live.add("S");
  makeSub(sub);
  // Into an empty room: accepted.
  EXPECT_EQ(dragIn(c, {sub->asUnknown()}, {{Step::kOver, {10, 20}}, {Step::kRelease}}), DropResult::kTargetPlaces);
  EXPECT_EQ(c.where("S"), (Point{0, 10}));
  // A full-range speaker into a room whose first speaker is a sub: refused,
  // with the invalid mark where it would land.
  SpeakerNetworkItem* top = c.live.add("T");
  EXPECT_EQ(dragIn(c, {top->asUnknown()}, {{Step::kOver, {200, 100}}, {Step::kRelease}}), DropResult::kNone);
  EXPECT_EQ(c.room->findPosition(String("T")), nullptr);
  EXPECT_FALSE(c.view.control->isCompatibleDrop());
  // Moving the speaker that is in the room is accepted again.
  script(c, {{Step::kOver, {200, 100}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "S"));
  EXPECT_EQ(c.where("S"), (Point{200, 90}));
}

TEST(SpeakerDragHandler, ARefusedDropLeavesEverythingAsItWas) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 0, 10);
  SpeakerNetworkItem* s = c.placeLive("S", 200, 10);
  makeSub(s);
  c.show();
  // The room's first speaker is full-range: dragging the sub within the
  // room is refused. It stays where it was, in the room and the venue.
  script(c, {{Step::kOver, {100, 150}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "S"));
  EXPECT_EQ(c.where("S"), (Point{200, 10}));
  EXPECT_EQ(c.where("A"), (Point{0, 10}));
  EXPECT_EQ(c.room->countPositions(), 2);
  EXPECT_FALSE(a->isSelected());
  EXPECT_FALSE(s->isSelected());
}

TEST(SpeakerDragHandler, ACanceledDragKeepsTheSpeaker) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.show();
  script(c, {{Step::kOver, {200, 100}}, {Step::kOutside, {500, 100}}, {Step::kCancel}});
  EXPECT_TRUE(pressOn(c, "A"));
  EXPECT_EQ(c.where("A"), (Point{0, 10}));
  EXPECT_EQ(c.room->countPositions(), 1);
}

TEST(SpeakerDragHandler, ReleasedOutsideTheRoomALiveSpeakerLeavesTheVenue) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeAbsent("GONE", 120, 10);
  c.show();
  script(c, {{Step::kOver, {200, 100}}, {Step::kOutside, {500, 100}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "A"));
  EXPECT_EQ(c.room->findPosition(String("A")), nullptr);
  // An absent speaker dragged out stays.
  script(c, {{Step::kOutside, {500, 100}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "GONE"));
  EXPECT_EQ(c.where("GONE"), (Point{120, 10}));
  // A locked room starts no drag.
  c.room->getParams().findParameterByTag(SpeakerRoom::kLocked)->setValue(Variant(1), false);
  EXPECT_FALSE(c.view.control->startDrag(c.room->findPosition(String("GONE"))));
}

TEST(SpeakerDragHandler, SpeakersOfEveryGroupTakeTheirPlace) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.addGroup(kSubsGroup);
  c.placeLive("B", 200, 10, 1);
  c.show();
  // A new speaker dropped over B (of the second group) moves to a free
  // spot instead of landing on it.
  SpeakerNetworkItem* n = c.live.add("N");
  EXPECT_EQ(dragIn(c, {n->asUnknown()}, {{Step::kOver, {245, 30}}, {Step::kRelease}}), DropResult::kTargetPlaces);
  EXPECT_EQ(c.where("N"), (Point{280, 10}));
  // A live speaker of the second group moves within it.
  script(c, {{Step::kOver, {205, 215}}, {Step::kRelease}});
  EXPECT_TRUE(pressOn(c, "B"));
  EXPECT_EQ(c.where("B"), (Point{200, 210}));
  EXPECT_NE(c.group(1)->findPosition(String("B")), nullptr);
}

TEST(SpeakerDragHandler, MarksAndFullCanvas) {
  RoomCanvas c(Rect{0, 0, 160, 70});
  // Two items fill the 160 x 70 canvas (offsets 0 and 15).
  c.placeLive("A", 0, 5);
  c.placeLive("B", 80, 5);
  c.show();
  SpeakerNetworkItem* n = c.live.add("N");
  auto op = adoptReference(new DragOperation);
  op->addItem(n->asUnknown());
  op->addItem(c.room->asUnknown());  // not a speaker: left out
  IDragHandler* raw = c.view.control->createDragHandler(DragEvent(DragEvent::kEnter, op.get(), Point{}));
  auto handler = adoptReference(unknownCast<SpeakerDragHandler>(raw));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(op->getDropResult(), DropResult::kTargetPlaces);
  // The marks start out of sight, one width left of their place.
  Rect mark;
  handler->getIndicator(SpeakerDragIndicator::kTarget)->getNativeView()->getSize(mark);
  EXPECT_EQ(mark, (Rect{-SpeakerItemView::kWidth, 0, 0, SpeakerItemView::kHeight}));
  EXPECT_TRUE(handler->dragEnter(DragEvent(DragEvent::kEnter, op.get(), Point{10, 10})));
  EXPECT_TRUE(handler->dragOver(DragEvent(DragEvent::kOver, op.get(), Point{10, 10})));
  // No free spot within three rings: the drop point lies outside, and the
  // drop is refused.
  EXPECT_EQ(handler->getDropPoint(), SpeakerDropPlacement::kNowhere);
  EXPECT_FALSE(handler->drop(DragEvent(DragEvent::kDrop, op.get(), Point{10, 10})));
  EXPECT_EQ(c.room->countPositions(), 2);
  // Nothing the canvas takes: no handler.
  auto other = adoptReference(new DragOperation);
  other->addItem(c.room->asUnknown());
  EXPECT_EQ(c.view.control->createDragHandler(DragEvent(DragEvent::kEnter, other.get(), Point{})), nullptr);
}

TEST(SpeakerDragHandler, CanDropOnAnAbsentSpeakersRow) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeAbsent("GONE", 120, 10);
  c.show();
  SpeakerNetworkItem* n = c.live.add("N");
  auto op = adoptReference(new DragOperation);
  op->addItem(n->asUnknown());
  auto handler = adoptReference(unknownCast<SpeakerDragHandler>(
      c.view.control->createDragHandler(DragEvent(DragEvent::kEnter, op.get(), Point{}))));
  ASSERT_NE(handler, nullptr);
  ASSERT_TRUE(handler->dragEnter(DragEvent(DragEvent::kEnter, op.get(), Point{})));
  const std::pair<Variant, DropResult> cases[] = {{Variant(1), DropResult::kNone},
                                                  {Variant(0), DropResult::kNotOnItem},
                                                  {Variant(7), DropResult::kNotOnItem},
                                                  {Variant(1.0), DropResult::kNotOnItem}};
  for (const auto& [index, expected] : cases) {
    DropResult result = DropResult::kNone;
    EXPECT_TRUE(handler->canDropOnItem(index, result));
    EXPECT_EQ(result, expected);
  }
  DropResult set = DropResult::kTargetPlaces;
  handler->canDropOnItem(Variant(1), set);
  EXPECT_EQ(set, DropResult::kTargetPlaces);
}
