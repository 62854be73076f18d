// The room canvas: its grid, its rebuilds from the room, the hint of an
// empty room, the Master knot, selection by click and by the context
// event, a card's context menu, touch, and a picture of a room with
// speakers in two groups.
// Unless a test sets the skin's grid (5, paddingTop 5) on the canvas, the
// canvas has the program's (40, no padding).

#include "rooms/views/roomeditview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menucommand.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/views/speakeritemview.h"
#include "tests/platform/gui/menutesting.h"
#include "tests/rooms/roomcanvastesting.h"

namespace {
bool anyCallHas(const std::vector<std::string>& calls, const std::string& text) {
  for (const std::string& c : calls)
    if (c.find(text) != std::string::npos) return true;
  return false;
}
MouseEvent press(int32_t type, Point where) { return MouseEvent(type, where, MouseEvent::kPrimaryButton); }
}  // namespace

TEST(RoomEditView, GridMetrics) {
  struct Case {
    float gridX, gridY, padding;
    int32_t width, height;
    RoomGrid expected;
  } cases[] = {
      // The skin's values (5, 5, paddingTop 5).
      {5, 5, 5, 1024, 1022, {5, 5, 2, 6}},
      // The program's defaults (40, 40, no padding).
      {40, 40, 0, 400, 300, {40, 40, 0, 10}},
      {40, 40, 0, 1023, 767, {40, 40, 11, 3}},
      // Steps that truncate to 0 or less never divide: the default 40.
      {0, -5, 0, 100, 100, {40, 40, 10, 10}},
      {0.5f, 5.9f, 0, 100, 103, {40, 5, 10, 1}},
  };
  for (const Case& c : cases) {
    auto g = RoomEditView::gridFor(c.gridX, c.gridY, c.padding, c.width, c.height);
    EXPECT_EQ(g.gridX, c.expected.gridX) << c.width;
    EXPECT_EQ(g.gridY, c.expected.gridY) << c.width;
    EXPECT_EQ(g.offsetX, c.expected.offsetX) << c.width;
    EXPECT_EQ(g.offsetY, c.expected.offsetY) << c.width;
  }
}

TEST(RoomEditView, LayersTakeTheCanvasStyle) {
  // The skin's grid set on the canvas: every layer carries it.
  RoomCanvas c(Rect{0, 0, 1024, 1022});
  c.view.native->style().setValue("gridX", "5");
  c.view.native->style().setValue("gridY", "5");
  c.view.native->style().setValue("paddingTop", "5");
  c.addGroup(kSubsGroup);
  c.show();
  ASSERT_EQ(c.view.control->getGroupViews().size(), 2u);
  for (const auto& layer : c.view.control->getGroupViews()) {
    EXPECT_EQ(layer->gridX, 5);
    EXPECT_EQ(layer->offsetX, 2);
    EXPECT_EQ(layer->offsetY, 6);
    Rect frame;
    layer->getNativeView()->getSize(frame);
    EXPECT_EQ(frame, (Rect{0, 0, 1024, 1022}));
  }
}

TEST(RoomEditView, RebuildsOneLayerPerGroupAndOneItemPerSpeakerPerLayer) {
  RoomCanvas c;
  c.placeLive("A", 0, 10);
  c.placeAbsent("B", 120, 10);
  RoomEditView* view = c.show();
  EXPECT_EQ(view->getGroupViews().size(), 1u);
  ASSERT_EQ(view->getSpeakerViews().size(), 2u);
  EXPECT_EQ(c.view.native->countChildren(), 1);
  // Each item sits at its position's place, the size of the item.
  Rect frame;
  c.speakerViewOf("B")->getSize(frame);
  EXPECT_EQ(frame, (Rect{120, 10, 120 + SpeakerItemView::kWidth, 10 + SpeakerItemView::kHeight}));
  EXPECT_EQ(view->positionAt(Point{125, 20}), c.room->findPosition(String("B")));
  EXPECT_EQ(view->positionAt(Point{120 + SpeakerItemView::kWidth, 20}), nullptr);  // right edge outside
  EXPECT_EQ(view->positionOfItem(c.live.items[0].get()), c.room->findPosition(String("A")));

  // A second group: a Subs layer, and every placed speaker shown in each
  // non-Master layer (one speaker in two groups shows twice on top of
  // itself). A Master layer holds none. The room's "changed" rebuilds.
  c.addGroup(kSubsGroup);
  c.placeLive("C", 240, 10, 1);
  c.addGroup(kMasterGroup);
  c.room->setLastLayoutTicks(0);
  Message changed(CString(Signals::kChanged));
  c.room->signal(changed);
  ASSERT_EQ(view->getGroupViews().size(), 3u);
  EXPECT_EQ(view->getSpeakerViews().size(), 6u);
  EXPECT_EQ(c.view.native->countChildren(), 3);
  EXPECT_EQ(view->getGroupViews()[2]->getNativeView()->countChildren(), 0);
  EXPECT_NE(c.room->getLastLayoutTicks(), 0);

  // The room's own bookkeeping posts "changed" too.
  c.group(0)->removePosition(c.room->findPosition(String("B")));
  c.room->updateRoomState();
  deliverPosted();
  EXPECT_EQ(view->getSpeakerViews().size(), 4u);
}

// A skin makes the room views by their class names, on an empty rectangle;
// names of abstract classes, of classes that are no views and unknown
// names make nothing.
TEST(RoomEditView, TheRoomViewsAreMadeByClassName) {
  struct Case {
    const char* name;
    bool made;
  } cases[] = {{"RoomEditView", true}, {"SpeakerGroupView", true}, {"SpeakerView", true},
               {"RoomControl", false}, {"SpeakerRoom", false},     {"NoSuchView", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    INativeView* view = UserControl::createByName(c.name, Rect{});
    ASSERT_EQ(view != nullptr, c.made);
    if (!view) continue;
    auto* control = unknownCast<UserControl>(NativeView::from(view)->getUserControl());
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->getClassInfo()->getName(), c.name);
    EXPECT_EQ(control->getNativeView(), view);
    Rect frame;
    view->getSize(frame);
    EXPECT_EQ(frame, Rect{});
    VariantValue style;
    const bool styled = view->getProperty(INativeView::kStyleName, style);
    EXPECT_EQ(styled, std::string(c.name) == "RoomEditView");
    if (styled) {
      EXPECT_EQ(toUtf8(String(style.text)), "RoomEditView");
    }
    VariantValueClear(style);
    view->release();
  }
}

// The layers never get smaller than the canvas, and the canvas, when
// resized, never smaller than the room its parent leaves it.
TEST(RoomEditView, MinimumSizesFollowTheCanvasAndItsParent) {
  {
    RoomCanvas c(Rect{0, 0, 300, 200});
    c.addGroup(kSubsGroup);
    RoomEditView* view = c.show();
    ASSERT_EQ(view->getGroupViews().size(), 2u);
    for (const auto& layer : view->getGroupViews())
      EXPECT_EQ(NativeView::from(layer->getNativeView())->getMinimumSize(), (Point{300, 200}));
  }
  struct Case {
    const char* what;
    Rect resized;
    Rect expected;
  } cases[] = {
      {"smaller than its parent: it fills it", {0, 0, 300, 200}, {0, 0, 500, 400}},
      {"placed inside: it fills what lies right of and below it", {100, 50, 150, 100}, {100, 50, 500, 400}},
      {"larger than its parent: it keeps its size (the parent scrolls)", {0, 0, 800, 600}, {0, 0, 800, 600}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RoomCanvas c(Rect{k.resized.left, k.resized.top, k.resized.right + 10, k.resized.bottom});
    c.addGroup(kSubsGroup);
    RoomEditView* view = c.show();
    auto* parent = new NativeView;
    parent->setSize(Rect{0, 0, 500, 400});
    parent->addView(c.view.native);
    c.view.native->setSize(k.resized);
    Rect frame;
    c.view.native->getSize(frame);
    EXPECT_EQ(frame, k.expected);
    const Point client{k.expected.getWidth(), k.expected.getHeight()};
    for (const auto& layer : view->getGroupViews()) {
      Rect layerFrame;
      layer->getNativeView()->getSize(layerFrame);
      EXPECT_EQ(layerFrame, (Rect{0, 0, client.x, client.y}));
      EXPECT_EQ(NativeView::from(layer->getNativeView())->getMinimumSize(), client);
    }
    ASSERT_TRUE(parent->removeView(c.view.native));
    parent->release();
  }
}

TEST(RoomEditView, HintOnlyInAnEmptyRoomWhileTheNetworkShows) {
  RoomCanvas c;
  c.show();
  IParameter* viewNetwork = c.room->getParams().findParameterByTag(SpeakerRoom::kViewNetwork);
  ASSERT_NE(viewNetwork, nullptr);
  viewNetwork->setValue(Variant(1), false);
  auto calls = drawCalls(c.view.native);
  EXPECT_TRUE(anyCallHas(calls, "Drag speakers here to create a new group."));
  EXPECT_TRUE(anyCallHas(calls, "frameRect 40 40 360 260"));
  viewNetwork->setValue(Variant(0), false);
  EXPECT_TRUE(drawCalls(c.view.native).empty());
  viewNetwork->setValue(Variant(1), false);
  c.placeLive("A", 0, 0);
  EXPECT_TRUE(drawCalls(c.view.native).empty());
}

TEST(RoomEditView, MasterLayerDrawsKnotAndTitleInTheCentre) {
  RoomCanvas c;
  c.addGroup(kMasterGroup);
  RoomEditView* view = c.show();
  ASSERT_EQ(view->getGroupViews().size(), 2u);
  SpeakerGroupView* master = view->getGroupViews()[1].get();
  EXPECT_EQ(master->getKnotRect(), (Rect{190, 140, 210, 160}));
  auto calls = drawCalls(master->getNativeView());
  EXPECT_TRUE(anyCallHas(calls, "fillEllipse 190 140 210 160"));
  EXPECT_TRUE(anyCallHas(calls, "\"Master\""));
  EXPECT_TRUE(drawCalls(view->getGroupViews()[0]->getNativeView()).empty());
}

TEST(RoomEditView, ClickSelectsAndDeselectsALiveSpeaker) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 0, 0);
  SpeakerNetworkItem* other = c.live.add("X");
  other->setSelected(true, false);
  c.placeAbsent("B", 100, 0);
  c.show();
  NativeView* item = c.speakerViewOf("A");
  ASSERT_NE(item, nullptr);
  item->mouseDown(press(MouseEvent::kPressed, Point{5, 5}));
  item->mouseUp(press(MouseEvent::kReleased, Point{5, 5}));
  EXPECT_TRUE(a->isSelected());
  item->mouseDown(press(MouseEvent::kPressed, Point{5, 5}));
  item->mouseUp(press(MouseEvent::kReleased, Point{5, 5}));
  EXPECT_FALSE(a->isSelected());
  // Released outside the item: nothing.
  item->mouseDown(press(MouseEvent::kPressed, Point{5, 5}));
  item->mouseUp(press(MouseEvent::kReleased, Point{-5, 5}));
  EXPECT_FALSE(a->isSelected());
  // An absent speaker's item takes no press.
  EXPECT_EQ(c.view.control->getSpeakerViews().size(), 2u);
  EXPECT_FALSE(c.speakerViewOf("B")->mouseDown(press(MouseEvent::kPressed, Point{5, 5})));
}

TEST(RoomEditView, ContextEventSelectsAnUnselectedSpeaker) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 0, 0);
  c.placeAbsent("B", 100, 0);
  c.show();
  auto menu = adoptReference<IMenu>(new Menu);
  ContextMenuEvent context(Point{5, 5}, 0, menu.get());
  // The event goes on to the item: not consumed.
  EXPECT_FALSE(c.speakerViewOf("A")->sendEvent(context));
  EXPECT_TRUE(a->isSelected());
  // On a selected speaker it changes nothing; an absent one has nothing to
  // select.
  EXPECT_FALSE(c.speakerViewOf("A")->sendEvent(context));
  EXPECT_TRUE(a->isSelected());
  EXPECT_FALSE(c.speakerViewOf("B")->sendEvent(context));
}

TEST(RoomEditView, AContextMenuOnACardIsItsSpeakersAndSelectsIt) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 0, 0);
  c.placeAbsent("B", 100, 0);
  c.show();
  // The request reaches the card's item first (what lies under the pointer),
  // then the card and the canvas beneath.
  NativeView* itemOfA = NativeView::from(c.speakerViewOf("A")->getChild(0));
  ASSERT_NE(itemOfA, nullptr);
  auto menu = adoptReference<IMenu>(new Menu);
  ContextMenuEvent request(Point{5, 5}, 0, menu.get());
  EXPECT_FALSE(itemOfA->contextMenu(request));
  // These speakers are on no speaker list, where the venue looks a speaker
  // up to find its room: no solo is offered.
  EXPECT_EQ(menuEntries(menu.get()), (std::vector<std::string>{"-", "Mute Speaker", "-", "Select Slave", "Unslave"}));
  EXPECT_TRUE(a->isSelected());

  // The entry mutes the card's speaker.
  IParameter* mute = muteOf(a);
  ASSERT_EQ(valueOf(mute), 0);
  MenuItem item;
  ASSERT_TRUE(menu->getItem(1, item));
  EXPECT_TRUE(MenuCommand::run(item));
  EXPECT_EQ(valueOf(mute), 1);

  // An absent speaker's card offers nothing.
  NativeView* itemOfB = NativeView::from(c.speakerViewOf("B")->getChild(0));
  ASSERT_NE(itemOfB, nullptr);
  auto empty = adoptReference<IMenu>(new Menu);
  ContextMenuEvent onAbsent(Point{5, 5}, 0, empty.get());
  EXPECT_FALSE(itemOfB->contextMenu(onAbsent));
  EXPECT_EQ(empty->countItems(), 0);
  EXPECT_TRUE(a->isSelected());
}

TEST(RoomEditView, TheSecondaryButtonNeitherSelectsNorDeselects) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 0, 0);
  c.show();
  NativeView* card = c.speakerViewOf("A");
  for (bool selected : {false, true}) {
    a->setSelected(selected, true);
    card->mouseDown(MouseEvent(MouseEvent::kPressed, Point{5, 5}, MouseEvent::kSecondaryButton));
    card->mouseUp(MouseEvent(MouseEvent::kReleased, Point{5, 5}, 0));
    EXPECT_EQ(a->isSelected(), selected);
  }
}

TEST(RoomEditView, TouchOnASpeakerOfAnUnlockedRoom) {
  RoomCanvas c;
  c.placeLive("A", 0, 0);
  c.show();
  TouchInfo onSpeaker{1, Point{10, 10}, 0};
  TouchInfo onNothing{1, Point{300, 200}, 0};
  auto handler = adoptReference(c.view.control->createTouchHandler(TouchEvent(TouchEvent::kBegin, 1, &onSpeaker, 1)));
  ASSERT_NE(handler, nullptr);
  int32_t code = 0, priority = 0;
  ASSERT_TRUE(handler->getRequiredGesture(1, code, priority));
  EXPECT_EQ(code, 0x200000);
  EXPECT_EQ(priority, 2);
  EXPECT_EQ(c.view.control->createTouchHandler(TouchEvent(TouchEvent::kBegin, 1, &onNothing, 1)), nullptr);

  // A drag gesture (kind 0x10000, state 0 or 3) on a speaker starts a drag.
  int32_t drags = 0;
  DragOperation::setDriver([&drags](DragOperation& op) {
    ++drags;
    op.cancel();
  });
  GestureEvent gesture;
  gesture.where = Point{10, 10};
  const std::pair<int32_t, int32_t> starts[] = {{0x10000, 0}, {0x10003, 3}, {0x20000, 0}, {0x10000, 1}};
  for (auto [code, state] : starts) {
    gesture.gestureCode = code;
    gesture.state = state;
    c.view.control->onGesture(gesture);
  }
  EXPECT_EQ(drags, 2);
  gesture.where = Point{300, 200};
  gesture.gestureCode = 0x10000;
  gesture.state = 0;
  EXPECT_FALSE(c.view.control->onGesture(gesture));

  c.room->getParams().findParameterByTag(SpeakerRoom::kLocked)->setValue(Variant(1), false);
  EXPECT_EQ(c.view.control->createTouchHandler(TouchEvent(TouchEvent::kBegin, 1, &onSpeaker, 1)), nullptr);
}

TEST(RoomEditView, ThreeSpeakersInTwoGroupsPicture) {
  // The program's grid (40); the picture is written when
  // DOVRIN_VIEW_PNG_DIR names a folder (README: "Looking at a custom-drawn
  // view").
  RoomCanvas c(Rect{0, 0, 480, 320});
  c.view.native->style().setValue("backcolor", "#FFFFFF");
  SpeakerNetworkItem* a = c.placeLive("TOP-A", 40, 30);
  c.placeAbsent("TOP-B", 160, 30);
  c.addGroup(kSubsGroup);
  c.placeLive("SUB-C", 280, 150, 1);
  a->setSelected(true, false);
  c.show();
  auto bitmap = adoptReference(ViewRenderer::renderToBitmap(c.view.native, 1.f));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->getWidth(), 480);
  EXPECT_EQ(c.view.control->getSpeakerViews().size(), 6u);  // three speakers, in each of two layers
  writeViewPngForReview(c.view.control, "room-three-speakers-two-groups");

  // What the picture shows, sampled where each card lies on the canvas: the
  // selected live speaker framed in the highlight colour, the other live one
  // a plain card, the absent one the grey "not found" card.
  auto canvasRect = [&](const char* id) {
    Rect r;
    NativeView* card = c.speakerViewOf(id);
    if (!card) return r;
    card->getSize(r);
    for (INativeView* v = card->getParentView(); v && v != c.view.native; v = v->getParentView()) {
      Rect outer;
      v->getSize(outer);
      r = Rect{r.left + outer.left, r.top + outer.top, r.right + outer.left, r.bottom + outer.top};
    }
    return r;
  };
  auto rgb = [&](int32_t x, int32_t y) {
    const uint32_t p = static_cast<CairoBitmap*>(bitmap.get())->getPixel(x, y);
    return Color::make(Color::red(p), Color::green(p), Color::blue(p));
  };
  const Rect ra = canvasRect("TOP-A"), b = canvasRect("TOP-B"), sub = canvasRect("SUB-C");
  ASSERT_FALSE(ra.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  ASSERT_FALSE(sub.isEmpty());
  EXPECT_EQ(rgb(ra.left + 1, ra.top + ra.getHeight() / 2), Color::make(0xFF, 0x8C, 0x00));  // the highlight frame
  // Inside a card, between its two lines of text.
  EXPECT_EQ(rgb(ra.left + 6, ra.top + 29), SpeakerItemView::kCardColor);
  EXPECT_EQ(rgb(sub.left + 6, sub.top + 29), SpeakerItemView::kCardColor);
  EXPECT_NE(rgb(sub.left, sub.top + sub.getHeight() / 2), Color::make(0xFF, 0x8C, 0x00));  // not selected
  const uint32_t absent = rgb(b.left + 6, b.top + 29);
  EXPECT_NE(absent, SpeakerItemView::kCardColor);
  EXPECT_EQ(Color::red(absent), Color::blue(absent));  // a grey
  EXPECT_LT(Color::red(absent), Color::red(SpeakerItemView::kCardColor));
}
