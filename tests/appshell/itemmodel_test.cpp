// The item model's defaults and cell drawing: text colours, the half blend,
// check-box placement, titles, and the parameter popup under a cell.

#include "appshell/lists/itemmodel.h"

#include <gtest/gtest.h>

#include "appshell/lists/blendhalf.h"
#include "appshell/lists/boxededitinfo.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/intparam.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/items/parampopup.h"
#include "tests/appshell/listtesting.h"

namespace {

// The brush kind comes apart from the colour, so a test can pair a colour with a brush that is not
// solid.
DrawInfo cell(IGraphics* g, const Rect& rect, uint32_t text, int32_t textKind, uint32_t back, int32_t state) {
  DrawInfo info;
  info.graphics = g;
  info.rect = rect;
  info.style.font = UserControl::getDefaultFont();
  info.style.textBrush.kind = textKind;
  info.style.textBrush.color = text;
  info.style.backBrush = Brush(back);
  info.state = state;
  return info;
}

}  // namespace

// A detach counts only when it names the attached view: dropping b leaves a in place, dropping a
// leaves null. The bare model calls row 3 enabled while it counts no items, so isItemEnabled is no
// range check.
TEST(ItemModel, DetachingAnotherViewKeepsTheAttachedOne) {
  auto model = makeObject<ItemModel>();
  HeldItemView a, b;
  model->attachView(a.view);
  model->detachView(b.view);
  EXPECT_EQ(model->getItemView(), a.view);
  model->detachView(a.view);
  EXPECT_EQ(model->getItemView(), nullptr);
  EXPECT_TRUE(model->isItemEnabled(ItemIndex(3)));
  EXPECT_EQ(model->getItemCount(), 0);
}

// The index kind decides how its object is read: kObject gives the object itself, kHolder asks it
// for IObjectHolder and gives what that holds. Kind 7 gives null even though an object comes with
// it.
TEST(ItemModel, AnItemNamesItsObjectDirectlyOrThroughItsHolder) {
  auto model = makeObject<ItemModel>();
  auto item = makeObject<IntParam>(0, 1);
  auto holder = makeObject<ImageProvider>();
  queryReference<IObjectHolder>(holder->asUnknown())->setObject(item->asUnknown());
  IUnknown* const itemUnknown = item->asUnknown();
  const struct {
    ItemIndex index;
    IUnknown* expected;
  } cases[] = {
      {ItemIndex(ItemIndex::kObject, itemUnknown), itemUnknown},
      {ItemIndex(ItemIndex::kHolder, holder->asUnknown()), itemUnknown},
      {ItemIndex(ItemIndex::kHolder, itemUnknown), nullptr},  // no holder
      {ItemIndex(ItemIndex::kObject, static_cast<IUnknown*>(nullptr)), nullptr},
      {ItemIndex(3), nullptr},
      {ItemIndex(7, itemUnknown), nullptr},
  };
  for (const auto& c : cases) {
    // getItemObject hands over a reference; adopt takes it without adding one, and it ends with
    // this turn of the loop.
    auto found = ObjectReference<IUnknown>::adopt(model->getItemObject(c.index));
    EXPECT_EQ(found.get(), c.expected) << c.index.kind;
  }
  // Each answer was the caller's reference: only the test's and the holder's remain.
  item->retain();
  // release returns the count that is left, so the retain before it lets the count be read without
  // giving up the test's own reference. The item is found twice above, so unreleased answers would
  // give 4.
  EXPECT_EQ(item->release(), 2);
}

// A channel becomes color x 128/255 + other x 127/255, so swapping the arguments changes the
// result. Alpha takes the second colour as opaque, which is why two transparent colours still give
// 0x7F.
TEST(ItemModel, BlendHalfUsesTheFactor128Over255) {
  struct Row {
    uint32_t color, other, expected;
  } rows[] = {
      {0xFFFFFFFF, 0xFF000000, 0xFF808080},  // channels 128, alpha 255
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},  // 128 + 127
      {0x00000000, 0x00000000, 0x7F000000},  // alpha 0 x 128/255 + 127
      {0xFF0000FF, 0xFFFF0000, 0xFF7F0080},  // red over blue
  };
  for (const Row& r : rows) EXPECT_EQ(blendHalf(r.color, r.other), r.expected) << std::hex << r.color;
}

// A disabled item fades in one of two ways: when selected, its alpha drops to 0x7F and the colour
// bits stay; otherwise blendHalf mixes it with the background, white on black giving 0x80 in each
// colour channel.
TEST(ItemModel, TextColourByStateAndBrush) {
  struct Row {
    bool enabled;
    int32_t state;
    int32_t textKind;
    uint32_t text, back, expected;
  } rows[] = {
      {true, 0, Brush::kSolid, 0xFF112233, 0xFFFFFFFF, 0xFF112233},
      {true, 0, Brush::kLinearGradient, 0xFF112233, 0xFFFFFFFF, 0xFF000000},  // not solid: black
      {false, DrawInfo::kSelected, Brush::kLinearGradient, 0xFF112233, 0xFFFFFFFF, 0x7F000000},
      {false, DrawInfo::kSelected, Brush::kSolid, 0xFF112233, 0xFFFFFFFF, 0x7F112233},
      {false, 0, Brush::kSolid, 0xFFFFFFFF, 0xFF000000, 0xFF808080},  // blended with the background
  };
  for (const Row& r : rows) {
    DrawInfo info = cell(nullptr, Rect{}, r.text, r.textKind, r.back, r.state);
    EXPECT_EQ(ItemModel::getTextColor(info, r.enabled), r.expected) << std::hex << r.text;
  }
}

// The box is 14 x 14. In the first cell the centre is (60, 30), so it spans 60 - 7 = 53 to 67 and
// 30 - 7 = 23 to 37; right alignment starts it at 110 - 14 = 96.
TEST(ItemModel, CheckBoxPlacement) {
  struct Row {
    Rect cell;
    int32_t alignment;
    const char* box;
  } rows[] = {
      {{10, 20, 110, 40}, 0, "53 23 67 37"},   // centred both ways
      {{10, 20, 110, 40}, 1, "10 23 24 37"},   // at the left edge
      {{10, 20, 110, 40}, 2, "96 23 110 37"},  // at the right edge
      {{0, 0, 50, 15}, 1, "0 0 14 14"},        // 15/2 - 14/2 = 0
  };
  for (const Row& r : rows) {
    CellRecording rec;
    ItemModel::drawCheckBox(cell(rec.graphics, r.cell, 0xFF000000, 0, 0xFFFFFFFF, 0), true, true, r.alignment);
    ASSERT_GE(rec.recording->countCalls(), 1);
    // The recorded call goes on after the rectangle, so only its beginning, as long as the
    // expected text, is compared.
    EXPECT_EQ(rec.calls()[0].substr(0, std::string("fillRect ").size() + std::string(r.box).size()),
              std::string("fillRect ") + r.box)
        << r.alignment;
  }
}

TEST(ItemModel, TitlesAreShortenedToTheCellInTheirColour) {
  CellRecording rec;
  DrawInfo info = cell(rec.graphics, Rect{0, 0, 40, 20}, 0xFF0000FF, 0, 0xFFFFFFFF, 0);
  ItemModel::drawTitle(info, String("A title far too long for its cell"), true, Font::kBold, kAlignLeft);
  ASSERT_EQ(rec.recording->countCalls(), 1);
  std::string call = rec.calls()[0];
  EXPECT_NE(call.find("\xE2\x80\xA6\""), std::string::npos) << call;  // shortened
  EXPECT_NE(call.find(" 1 #FF0000FF 1"), std::string::npos) << call;  // bold style bit, red, left
}

TEST(ItemModel, DoPopupShowsTheParameterUnderTheCell) {
  auto model = makeObject<ItemModel>();
  auto param = makeObject<IntParam>(0, 10, "gain");
  HeldItemView view;
  EditInfo edit;
  edit.view = view->getNativeView();
  edit.rect = Rect{10, 20, 60, 40};
  auto info = makeObject<ItemModel::BoxedEditInfo>(edit, nullptr);
  // The counter is shared by the whole process, so the checks below compare against this starting
  // value and not against zero.
  int32_t shown = ParamPopup::countShown();

  Variant result, p, i;
  p.setObject(static_cast<IObject*>(param.get()));
  i.setObject(static_cast<IObject*>(info.get()));
  Message withoutInfo("doPopup", p, p);
  // The second argument has to be the boxed edit info. With the parameter in its place the call is
  // still handled and returns true.
  EXPECT_TRUE(model->invokeMethod(result, withoutInfo));
  EXPECT_EQ(ParamPopup::countShown(), shown);  // nothing shown

  Message request("doPopup", p, i);
  EXPECT_TRUE(model->invokeMethod(result, request));
  ASSERT_EQ(ParamPopup::countShown(), shown + 1);
  // The popup hangs from the cell's lower left corner: left 10 and bottom 40 of the edit
  // rectangle.
  EXPECT_EQ(ParamPopup::lastRequest().where, (Point{10, 40}));
  EXPECT_EQ(ParamPopup::lastRequest().maxWidth, 0x7FFF);
  EXPECT_EQ(ParamPopup::lastRequest().menuStyle, "TreeMenu");
  EXPECT_EQ(ParamPopup::lastRequest().view, view->getNativeView());
}
