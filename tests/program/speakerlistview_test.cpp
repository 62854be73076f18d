// The main window's speaker list and the context menu of its rows: the
// row's speaker fills it and its entries run on that speaker, while the
// secondary button and the request leave the selection alone. A row
// dragged away carries its speaker, with the speaker's card as the icon.

#include "program/forms/speakerlistview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/variant.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menucommand.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/dragoperation.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/network/serverdescription.h"
#include "rooms/views/speakeritemview.h"
#include "rooms/views/speakerstatemarks.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/dsp/viewtesthelpers.h"
#include "tests/platform/gui/menutesting.h"
#include "tests/remote/fakenetwork.h"
#include "tests/speakers/listedspeaker.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

double muteOf(SpeakerNetworkItem* item) {
  Variant v;
  IParameter* p = item->getSpeakerComponent()->getDeviceParams().inputMute;
  return p ? p->getValue(v).asDouble() : -1;
}

/// Two speakers on the list (rows 0 and 1) of a manager on an in-process
/// network.
class SpeakerListContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = makeObject<SpeakerNetworkManager>(&network, &network);
    for (const char* serial : {"A", "B"}) (void)addListedSpeaker(*manager, "KR7", serial, ++nextId);
    ASSERT_EQ(manager->countSpeakerItems(), 2);
    list = new SpeakerListView(Rect{0, 0, 700, 200}, manager.get());
    view = NativeView::from(UserControl::handOverNativeView(list));  // owns the list
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (view) view->release();
    manager->stopDiscovery();
    while (manager->countSpeakerItems() > 0) manager->removeItem(manager->getSpeakerItem(0));
    manager.reset();
    pumpUntilQuiet(SignalHandler::instance());
  }
  Point inRow(int32_t row) const {
    return Point{20, SpeakerListView::kHeadHeight + row * SpeakerListView::kRowHeight + 5};
  }
  SpeakerNetworkItem* row(int32_t index) const { return manager->getSpeakerItem(index); }

  FakeNetwork network;
  ObjectReference<SpeakerNetworkManager> manager;
  SpeakerListView* list = nullptr;  // lent: its native view owns it
  NativeView* view = nullptr;
  int32_t nextId = 0x100;
};

}  // namespace

TEST_F(SpeakerListContextMenu, ARowsMenuIsItsSpeakersAndRunsOnIt) {
  auto menu = adoptReference<IMenu>(new Menu);
  ContextMenuEvent request(inRow(1), 0, menu.get());
  EXPECT_TRUE(view->contextMenu(request));
  EXPECT_EQ(menuEntries(menu.get()), (std::vector<std::string>{"-", "Mute Speaker", "-", "Select Slave", "Unslave"}));
  EXPECT_FALSE(row(0)->isSelected());
  EXPECT_FALSE(row(1)->isSelected()) << "the request selects no row";

  MenuItem mute;
  ASSERT_TRUE(menu->getItem(1, mute));
  EXPECT_TRUE(MenuCommand::run(mute));
  EXPECT_EQ(muteOf(row(1)), 1.0);
  EXPECT_EQ(muteOf(row(0)), 0.0) << "only the row's speaker";

  // Above the rows and below the last one there is no speaker to ask.
  for (Point p : {Point{20, 5}, inRow(2)}) {
    auto none = adoptReference<IMenu>(new Menu);
    ContextMenuEvent outside(p, 0, none.get());
    EXPECT_FALSE(view->contextMenu(outside));
    EXPECT_EQ(none->countItems(), 0);
  }
}

TEST_F(SpeakerListContextMenu, TheSecondaryButtonLeavesTheSelectionAlone) {
  row(0)->setSelected(true, true);
  for (int32_t r : {0, 1}) {
    EXPECT_FALSE(view->mouseDown(MouseEvent(MouseEvent::kPressed, inRow(r), MouseEvent::kSecondaryButton)));
    view->mouseUp(MouseEvent(MouseEvent::kReleased, inRow(r), 0));
  }
  EXPECT_TRUE(row(0)->isSelected());
  EXPECT_FALSE(row(1)->isSelected());
  // The primary button still selects.
  view->mouseDown(MouseEvent(MouseEvent::kPressed, inRow(1), MouseEvent::kPrimaryButton));
  EXPECT_TRUE(row(1)->isSelected());
  EXPECT_FALSE(row(0)->isSelected());
}

TEST_F(SpeakerListContextMenu, ARowDraggedAwayCarriesItsSpeakerWithItsCardAsTheIcon) {
  // The second row's speaker muted: its card shows the mark.
  row(1)->getSpeakerComponent()->getDeviceParams().inputMute->setValue(Variant(int32_t{1}), false);
  ObjectReference<IImage> icon;
  IUnknown* carried = nullptr;
  DragOperation::setDriver([&](DragOperation& op) {
    icon.assign(op.getIcon());
    carried = op.countItems() == 1 ? op.getItem(0) : nullptr;
    op.cancel();
  });
  view->mouseDown(MouseEvent(MouseEvent::kPressed, inRow(1), MouseEvent::kPrimaryButton));
  DragOperation::setDriver({});
  EXPECT_EQ(unknownCast<SpeakerNetworkItem>(carried), row(1));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getWidth(), SpeakerItemView::kWidth);
  EXPECT_EQ(icon->getHeight(), SpeakerItemView::kHeight);
  // The card's colour, and the mute mark on it.
  auto* bitmap = static_cast<IBitmap*>(icon.get());
  int32_t card = 0, mute = 0;
  for (int32_t y = 0; y < SpeakerItemView::kHeight; ++y)
    for (int32_t x = 0; x < SpeakerItemView::kWidth; ++x) {
      const uint32_t p = pixelOf(bitmap, x, y) & 0xFFFFFFu;
      card += p == (SpeakerItemView::kCardColor & 0xFFFFFFu) ? 1 : 0;
      mute += p == (SpeakerStateMarks::kMuteColor & 0xFFFFFFu) ? 1 : 0;
    }
  EXPECT_GT(card, SpeakerItemView::kWidth * SpeakerItemView::kHeight / 2);
  EXPECT_GT(mute, 20);
}
