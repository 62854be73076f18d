// The venue makes the room canvas by name and keeps it on the active room.

#include <gtest/gtest.h>

#include "core/values/variant.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/views/roomeditview.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

TEST(VenueRoomView, TheCanvasFollowsTheActiveRoom) {
  LiveSpeakers live;
  auto venue = makeObject<Venue>();
  (void)venue->initialize(nullptr);
  InstalledRooms installed(venue.get());
  venue->ensureActiveRoom();
  SpeakerRoom* first = venue->getActiveRoom();
  ASSERT_NE(first, nullptr);

  EXPECT_EQ(venue->createView(CString("SomethingElse"), Variant(), Rect{0, 0, 400, 300}), nullptr);
  INativeView* native =
      static_cast<INativeView*>(venue->createView(CString(Venue::kRoomView), Variant(), Rect{0, 0, 400, 300}));
  ASSERT_NE(native, nullptr);
  auto* canvas = unknownCast<RoomEditView>(NativeView::from(native)->getUserControl());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->getRoom(), first);
  EXPECT_EQ(canvas->getGroupViews().size(), 1u);

  SpeakerRoom* second = venue->newRoom(true);
  EXPECT_EQ(canvas->getRoom(), second);
  venue->setActiveRoom(first);
  EXPECT_EQ(canvas->getRoom(), first);

  // The canvas goes: the venue lets go of it and goes on without one.
  native->release();
  venue->setActiveRoom(second);
  EXPECT_EQ(venue->getActiveRoom(), second);

  (void)venue->terminate();
  deliverPosted();
}

// The canvas is the form the rooms library enters: without it the venue
// makes none of its own.
TEST(VenueRoomView, WithoutTheCanvasFormThereIsNoCanvas) {
  auto venue = makeObject<Venue>();
  venue->ensureActiveRoom();
  FormFactory::instance().registerForm(Venue::kRoomView, {});
  EXPECT_EQ(venue->createView(CString(Venue::kRoomView), Variant(), Rect{0, 0, 400, 300}), nullptr);
  FormFactory::instance().registerForm(Venue::kRoomView, &RoomEditView::makeForm);
  auto native = adoptReference(
      static_cast<INativeView*>(venue->createView(CString(Venue::kRoomView), Variant(), Rect{0, 0, 400, 300})));
  ASSERT_NE(native, nullptr);
  Rect size;
  native->getSize(size);
  EXPECT_EQ(size.getWidth(), 400);
  EXPECT_EQ(size.getHeight(), 300);
  deliverPosted();
}
