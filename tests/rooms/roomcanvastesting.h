#pragma once
// A room canvas for the tests: a room of the test venue with live and
// absent speakers at given places, shown by a RoomEditView on a window of
// its own (400 x 300 unless given), and what the tests read of it.

#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/viewrenderer.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/model/speakerroom.h"
#include "rooms/views/roomeditview.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakerview.h"
#include "tests/appshell/viewtesting.h"
#include "tests/rooms/livespeakers.h"
#include "tests/rooms/roomstesting.h"

struct RoomCanvas {
  explicit RoomCanvas(Rect size = Rect{0, 0, 400, 300}) : view(size) {
    room = makeObject<SpeakerRoom>();
    room->resetGroups();  // one "Tops" group
    fixture.venue.rooms.push_back(room);
    view.native->makeWindow();
  }
  ~RoomCanvas() { DragOperation::setDriver({}); }
  RoomCanvas(const RoomCanvas&) = delete;
  RoomCanvas& operator=(const RoomCanvas&) = delete;

  SpeakerGroup* group(int32_t index) const { return static_cast<SpeakerGroup*>(room->getGroups().at(index)); }
  SpeakerGroup* addGroup(int32_t type) {
    auto g = makeObject<SpeakerGroup>(type);
    EXPECT_TRUE(room->addGroup(g.get()));
    return g.get();
  }
  /// A live speaker id placed at (x, y) in group index.
  SpeakerNetworkItem* placeLive(const char* id, int32_t x, int32_t y, int32_t groupIndex = 0) {
    SpeakerNetworkItem* item = live.add(id);
    auto position = LiveSpeakers::place(item);
    position->setLocation(x, y);
    EXPECT_TRUE(group(groupIndex)->addPosition(position.get()));
    return item;
  }
  /// An absent speaker id placed at (x, y) in group index.
  SpeakerPosition* placeAbsent(const char* id, int32_t x, int32_t y, int32_t groupIndex = 0) {
    auto position = makeObject<SpeakerPosition>();
    position->setSpeakerID(String(id));
    position->setLocation(x, y);
    EXPECT_TRUE(group(groupIndex)->addPosition(position.get()));
    return position.get();
  }
  /// Binds the room to the canvas (a rebuild).
  RoomEditView* show() {
    view.control->setRoom(room.get());
    return view.control;
  }
  /// Where the speaker of id is, or (-1, -1) when no position holds it.
  Point where(const char* id) const {
    SpeakerPosition* p = room->findPosition(String(id));
    return p ? Point{p->getLocationX(), p->getLocationY()} : Point{-1, -1};
  }
  /// The native view of the first speaker view of id's position, or null.
  NativeView* speakerViewOf(const char* id) const {
    SpeakerPosition* p = room->findPosition(String(id));
    for (const auto& v : view.control->getSpeakerViews())
      if (v->getComponent() && v->getComponent()->getPosition() == p) return NativeView::from(v->getNativeView());
    return nullptr;
  }

  LiveSpeakers live;  // outlives the rooms, which hold its speakers
  RoomsFixture fixture;
  ObjectReference<SpeakerRoom> room;
  ViewOf<RoomEditView> view;
};

/// The calls of the view's own drawing.
inline std::vector<std::string> drawCalls(INativeView* view) {
  auto recording = adoptReference(ViewRenderer::record(view));
  std::vector<std::string> out;
  for (int32_t i = 0; recording && i < recording->countCalls(); ++i) out.emplace_back(recording->getCall(i));
  return out;
}
