// A speaker's state at a glance: the marks for muted, soloed, limiting and
// not found, drawn from the speaker's own parameters, and a room tile that
// draws them again as soon as one of them changes.

#include "rooms/views/speakerstatemarks.h"

#include <gtest/gtest.h>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/system/kernel/signalhandler.h"
#include "rooms/views/speakeritemview.h"
#include "tests/dsp/viewtesthelpers.h"
#include "tests/rooms/roomcanvastesting.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

/// The pixels of bitmap within area whose colour (alpha aside) is rgb.
int32_t pixelsOf(IBitmap* bitmap, const Rect& area, uint32_t rgb) {
  int32_t n = 0;
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x)
      n += (pixelOf(bitmap, x, y) & 0xFFFFFFu) == (rgb & 0xFFFFFFu) ? 1 : 0;
  return n;
}

/// Hands the posted messages on, as the run loop does.
void deliver() { pumpUntilQuiet(SignalHandler::instance()); }

constexpr uint32_t kMarkColors[] = {SpeakerStateMarks::kMuteColor, SpeakerStateMarks::kSoloColor,
                                    SpeakerStateMarks::kLimitColor, SpeakerStateMarks::kAbsentColor};

}  // namespace

TEST(SpeakerStateMarks, EachStateDrawsItsOwnMarkAndNoOther) {
  struct Case {
    SpeakerStateMarks::State state;
    bool shown[4];  // mute, solo, limit, not found
  } cases[] = {
      {{false, false, false, false}, {false, false, false, false}},
      {{true, false, false, false}, {true, false, false, false}},
      {{false, true, false, false}, {false, true, false, false}},
      {{false, false, true, false}, {false, false, true, false}},
      {{true, true, true, false}, {true, true, true, false}},
      {{false, false, false, true}, {false, false, false, true}},
  };
  // The marks of state drawn into a bitmap of their own, w wide.
  auto drawn = [](const SpeakerStateMarks::State& state, int32_t w) {
    auto bitmap = adoptReference(static_cast<IBitmap*>(CairoBitmap::create(80, 20, IBitmap::kOpaque, 1.f)));
    if (auto port = adoptReference(GetGraphicsHelper()->createGraphics(bitmap.get())))
      SpeakerStateMarks::draw(*port, Rect{0, 0, w, 20}, state);
    return bitmap;
  };
  for (const Case& c : cases) {
    auto bitmap = drawn(c.state, 80);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(pixelsOf(bitmap.get(), Rect{0, 0, 80, 20}, kMarkColors[i]) > 20, c.shown[i])
          << "mark " << i << " of case " << (&c - cases);
  }
  // Too narrow for a mark: none is cut, none drawn.
  EXPECT_EQ(pixelsOf(drawn({true, false, false, false}, SpeakerStateMarks::kMarkWidth - 1).get(), Rect{0, 0, 80, 20},
                     SpeakerStateMarks::kMuteColor),
            0);
}

TEST(SpeakerStateMarks, ATileDrawsAgainWhenItsSpeakersStateChanges) {
  RoomCanvas c;
  SpeakerNetworkItem* a = c.placeLive("A", 40, 40);
  c.show();
  NativeView* speakerView = c.speakerViewOf("A");
  ASSERT_NE(speakerView, nullptr);
  ASSERT_EQ(speakerView->countChildren(), 1);
  NativeView* tile = NativeView::from(speakerView->getChild(0));
  ASSERT_NE(dynamic_cast<SpeakerItemView*>(tile->getUserControl()), nullptr);
  auto render = [&] { return adoptReference(ViewRenderer::renderToBitmap(tile, 1.f)); };
  const Rect whole{0, 0, SpeakerItemView::kWidth, SpeakerItemView::kHeight};
  for (uint32_t color : kMarkColors) EXPECT_EQ(pixelsOf(render().get(), whole, color), 0);

  SpeakerComponent* speaker = a->getSpeakerComponent();
  ASSERT_NE(speaker, nullptr);
  const struct {
    IParameter* parameter;
    uint32_t color;
  } rows[] = {{speaker->getDeviceParams().inputMute, SpeakerStateMarks::kMuteColor},
              {speaker->findParameter(CString("solo")), SpeakerStateMarks::kSoloColor},
              {speaker->findParameter(CString("limit")), SpeakerStateMarks::kLimitColor}};
  for (const auto& row : rows) {
    ASSERT_NE(row.parameter, nullptr);
    tile->validate();
    // A change from anywhere (here without update, as a device's value
    // arrives): once the run loop hands its word on, the tile asks to be
    // drawn, and then shows the mark.
    row.parameter->setValue(Variant(int32_t{1}), false);
    deliver();
    EXPECT_FALSE(tile->getInvalidRect().isEmpty()) << row.parameter->getName().str();
    EXPECT_GT(pixelsOf(render().get(), whole, row.color), 20) << row.parameter->getName().str();
    tile->validate();
    row.parameter->setValue(Variant(int32_t{0}), false);
    deliver();
    EXPECT_FALSE(tile->getInvalidRect().isEmpty());
    EXPECT_EQ(pixelsOf(render().get(), whole, row.color), 0) << row.parameter->getName().str();
  }
}
