// Drag handling: where the sprite sits for mouse and touch, sprites without
// items, nested handlers, the refusing handler, sprite layout and clones.

#include "appshell/drag/draghandler.h"

#include <gtest/gtest.h>

#include "appshell/drag/nulldraghandler.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/views/dragsession.h"
#include "platform/gui/views/sprite.h"
#include "tests/appshell/viewtesting.h"

namespace {

// One view and one session for a whole drag. Events built with at() share the session, so a drop
// result left by one event is there for the next; the device given at construction decides between
// mouse and touch.
struct Drag {
  ViewOf<UserControl> view{Rect{0, 0, 200, 100}};
  ObjectReference<DragSession> session;
  explicit Drag(int32_t device) : session(adoptReference(new DragSession(device))) {}
  DragEvent at(int32_t type, Point p) const { return DragEvent(type, session.get(), p); }
};

// Returns a bare pointer with a reference the caller owns; the tests wrap it in adoptReference at
// once.
IBitmap* icon() { return GetGraphicsHelper()->createBitmap(16, 16, IBitmap::kTransparent, 1.f); }

}  // namespace

TEST(DragHandler, TheSpriteSitsBelowTheMouseAndAboveTheFinger) {
  // Both drags happen at (50, 40). The mouse puts the sprite 30 below, at y 70, and the finger 60
  // above, at y -20; x stays 50. The negative y shows that the position is not held at the view's
  // top edge.
  struct Row {
    int32_t device;
    Point expected;
  } rows[] = {{MouseEvent::kMouseInput, {50, 70}}, {MouseEvent::kTouchInput, {50, -20}}};
  for (const Row& row : rows) {
    Drag drag(row.device);
    auto handler = makeObject<DragHandler>(drag.view.control);
    // The item has to be there before createSprite, which makes no sprite from an empty
    // description.
    handler->getSpriteDescription().addItem(String("Speaker"), UserControl::getDefaultFont(), 0xFF000000, nullptr, 0);
    handler->createSprite();
    ASSERT_TRUE(handler->hasSprite());
    EXPECT_TRUE(handler->dragEnter(drag.at(DragEvent::kEnter, Point{50, 40})));
    EXPECT_EQ(handler->getSprite()->getPosition(), row.expected) << row.device;
    EXPECT_TRUE(handler->getSprite()->isVisible());
    EXPECT_TRUE(handler->drop(drag.at(DragEvent::kDrop, Point{50, 40})));
    // The drop hides the sprite but does not discard it: the handler still returns it.
    EXPECT_FALSE(handler->getSprite()->isVisible());
  }
}

TEST(DragHandler, WithoutItemsThereIsNoSpriteAndEventsStillAnswerTrue) {
  Drag drag(MouseEvent::kMouseInput);
  auto handler = makeObject<DragHandler>(drag.view.control);
  handler->createSprite();
  EXPECT_FALSE(handler->hasSprite());
  EXPECT_TRUE(handler->dragEnter(drag.at(DragEvent::kEnter, Point{1, 1})));
  EXPECT_TRUE(handler->dragOver(drag.at(DragEvent::kOver, Point{2, 2})));
  EXPECT_TRUE(handler->dragLeave(drag.at(DragEvent::kLeave, Point{2, 2})));
  EXPECT_TRUE(handler->afterDrag());
}

TEST(DragHandler, ANestedHandlerGetsTheEventsButNoSecondHelpTip) {
  Drag drag(MouseEvent::kMouseInput);
  auto outer = makeObject<DragHandler>(drag.view.control);
  auto inner = makeObject<NullDragHandler>(drag.view.control);
  outer->setNestedHandler(inner.get());
  outer->nestedOffset = Point{10, 20};
  HelpManager& help = HelpManager::instance();
  // The help manager is shared by the process and may hold tips already, so the test compares with
  // this count instead of a fixed number.
  int32_t tips = help.countHelpTips();
  help.setHelpMode(true);
  outer->dragEnter(drag.at(DragEvent::kEnter, Point{5, 5}));
  // Switched off again at once, because the mode would otherwise outlast this test.
  help.setHelpMode(false);
  EXPECT_EQ(help.countHelpTips(), tips + 1);
  EXPECT_EQ(drag.session->getDropResult(), DropResult::kNone);  // the nested handler refused the drop
  // The enter left kNone here. Setting kCopy first makes the next kNone prove that dragOver
  // reached the nested handler too.
  drag.session->setDropResult(DropResult::kCopy);
  outer->dragOver(drag.at(DragEvent::kOver, Point{5, 5}));
  EXPECT_EQ(drag.session->getDropResult(), DropResult::kNone);
}

TEST(DragHandler, CollectsTheItemsItsFilterAccepts) {
  class OnlyImages : public DragHandler {
   public:
    using DragHandler::DragHandler;
    // A null answer leaves the item out. The query succeeds for the bitmap, which is an IImage,
    // and gives null for the plain control.
    ObjectReference<IUnknown> filterItem(IUnknown* item, IUnknown*) override { return queryReference<IImage>(item); }
  };
  Drag drag(MouseEvent::kMouseInput);
  auto image = adoptReference(icon());
  auto other = makeObject<UserControl>();
  drag.session->addItem(image.get());
  drag.session->addItem(other->asUnknown());
  auto handler = makeObject<OnlyImages>(drag.view.control);
  handler->collectItems(drag.session.get(), nullptr);
  // The list holds what the filter returned, the IUnknown reached through IImage. An object with
  // several interfaces can have several such addresses, so the expected pointer needs the same
  // chain of casts.
  EXPECT_EQ(handler->getAcceptedItems().getFirst(), static_cast<IUnknown*>(static_cast<IImage*>(image.get())));
  // First and last being the same entry shows that the control was not collected.
  EXPECT_EQ(handler->getAcceptedItems().getLast(), handler->getAcceptedItems().getFirst());
}

TEST(StandardSpriteDrawable, OneIconIsShownLargeInFrontOfTheTexts) {
  auto image = adoptReference(icon());
  auto drawable = makeObject<StandardSpriteDrawable>();
  SpriteItem name;
  name.text = String("Front Left");
  name.font = UserControl::getDefaultFont();
  name.font.style = Font::kBold;
  SpriteItem picture;
  picture.text = String("QV470");
  picture.font = UserControl::getDefaultFont();
  picture.icon.assign(image.get());
  drawable->addItem(name);
  drawable->addItem(picture);
  drawable->layout();
  // Two items go in and three come out: the layout moves the single icon into an entry of its own
  // at the front, which shifts the texts to 1 and 2.
  ASSERT_EQ(drawable->items.size(), 3u);
  const SpriteItem& large = drawable->items[0];
  EXPECT_EQ(large.icon, static_cast<IImage*>(image.get()));
  EXPECT_EQ(large.flags, SpriteItem::kLargeIcon | SpriteItem::kNextRight);
  EXPECT_EQ(drawable->items[2].icon, nullptr);  // taken out of the items
  // The texts stand right of the icon, one below the other.
  EXPECT_EQ(drawable->items[1].rect.left, large.rect.right + drawable->spacing);
  EXPECT_EQ(drawable->items[2].rect.top, drawable->items[1].rect.bottom + drawable->spacing);
  // The text that reaches further right decides the width, with 6 added to its right edge.
  EXPECT_EQ(drawable->width, std::max(drawable->items[1].rect.right, drawable->items[2].rect.right) + 6);
}

TEST(DragHandler, AClonesSpriteAndItemsAreItsOwn) {
  Drag drag(MouseEvent::kMouseInput);
  auto handler = makeObject<DragHandler>(drag.view.control);
  handler->getSpriteDescription().addItem(String("x"), UserControl::getDefaultFont(), 0xFF000000, nullptr, 0);
  handler->createSprite();
  auto image = adoptReference(icon());
  ASSERT_TRUE(handler->getAcceptedItems().append(image.get(), true));
  // clone() hands over a reference the caller owns, under a more general type, hence the cast and
  // then the adoption.
  auto clone = adoptReference(static_cast<DragHandler*>(handler->clone()));
  EXPECT_EQ(clone->getSprite(), handler->getSprite());
  // The original still has its sprite and its list.
  ASSERT_TRUE(handler->hasSprite());
  handler->dragEnter(drag.at(DragEvent::kEnter, Point{1, 1}));
  EXPECT_TRUE(handler->getSprite()->isVisible());
  // Cloning must copy the list rather than move it, or the original would have lost its image
  // here.
  EXPECT_EQ(handler->getAcceptedItems().getFirst(), static_cast<IUnknown*>(static_cast<IImage*>(image.get())));
}
