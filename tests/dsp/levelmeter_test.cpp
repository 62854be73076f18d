// Level meters: band positions, what a paint copies for each flag set, the
// shared renderings and their eviction, the reset click, the tooltip text
// and the meter scale, whose labels keep apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/signals/message.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "dsp/meterviews/levelmeterscale.h"
#include "dsp/meterviews/meterrendercache.h"
#include "dsp/meterviews/stylekeyrecorder.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/cairo/icairosurface.h"
#include "platform/gui/views/tooltipevent.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/viewtesthelpers.h"

namespace {

// A one-channel model on -60..+6 with the speaker meters' layout.
ObjectReference<MeterDisplayModel> meterModel(uint32_t flags = MeterModelFlags::kBars) {
  auto model = makeObject<MeterDisplayModel>();
  model->setFlags(flags);
  model->setChannelCount(1);
  EXPECT_TRUE(model->setStandardChannelLayout());
  for (int32_t role = 0; role < MeterDisplayModel::kRoleCount; ++role) (void)model->createChannel(role);
  return model;
}

void setPosition(MeterDisplayModel& model, int32_t role, double position) {
  ParamRef(model.getChannel(role)).setDisplayNormalized(position, false);
}

struct Meter {
  ViewOf<LevelMeterDisplay> view;
  NativeView* window = new NativeView;
  Meter(MeterDisplayModel* model, const Rect& bounds, const char* cached = "1") : view(model, bounds) {
    view.native->style().setValue("cached", cached);
  }
  ~Meter() { window->release(); }
  void attach(float scale = 1.f) {
    window->makeWindow(scale);
    window->addView(view.native);
  }
};

TEST(LevelMeter, WarningAndClipBandsOfAHorizontalMeter) {
  auto model = meterModel();
  Meter m(model.get(), Rect{0, 0, 660, 40});
  m.attach();
  EXPECT_FALSE(m.view.control->getLayout().vertical);
  EXPECT_EQ(m.view.control->getLayout().stripSize, 28);  // 40 less the 12-pixel label row
  RecordingPort rec;
  m.view.control->paintBands(*rec);
  std::vector<std::string> fills = rec.callsOf("fillRect");
  // Dot strip and band 0 each in three gradients: bottom..warn at 54/66,
  // warn..clip at 60/66, clip..top.
  auto has = [&fills](const std::string& start) {
    for (const std::string& f : fills)
      if (f.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("fillRect 0 0 540 28 gradient #00FF00FF 0 0 #FFFF00FF 540 0"));
  EXPECT_TRUE(has("fillRect 540 0 600 28 gradient #FFFF00FF 540 0 #FF0000FF 600 0"));
  EXPECT_TRUE(has("fillRect 600 0 660 28 gradient #FF0000FF 600 0 #FF0000FF 660 0"));
  EXPECT_TRUE(has("fillRect 0 56 540 84 gradient"));

  // "nogradient": solid bands with a 4-pixel blend at warn and 2 at clip.
  m.view.native->style().setValue("nogradient", "1");
  m.view.control->render();
  RecordingPort solid;
  m.view.control->paintBands(*solid);
  fills = solid.callsOf("fillRect");
  EXPECT_TRUE(has("fillRect 0 0 538 28 #00FF00FF"));
  EXPECT_TRUE(has("fillRect 538 0 542 28 gradient"));
  EXPECT_TRUE(has("fillRect 599 0 601 28 gradient"));
}

TEST(LevelMeter, APaintCopiesTheLitPartsForEachFlagSet) {
  const struct {
    uint32_t flags;
    std::vector<std::string> copies;  // source and destination of each band copy
  } cases[] = {
      {0x6, {"0 0 100 10 0 0 100 10", "149 0 150 10 149 0 150 10"}},   // bar to 0.5, peak-hold line at 0.75
      {0x8, {"0 0 125 10 0 0 125 10"}},                                // the dot drawn as a bar
      {0xA, {"0 0 100 10 0 0 100 10", "123 20 125 30 123 0 125 10"}},  // bar, and a 2-pixel dot
  };
  for (const auto& c : cases) {
    auto model = meterModel(c.flags);
    Meter m(model.get(), Rect{0, 0, 200, 10}, "0");
    m.view.native->style().setValue("scalesize", "0");
    m.attach();
    setPosition(*model, MeterDisplayModel::kBar, 0.5);
    setPosition(*model, MeterDisplayModel::kPeakLine, 0.75);
    setPosition(*model, MeterDisplayModel::kDot, 0.625);
    std::vector<std::string> copies;
    for (const std::string& call : recordedCalls(m.view.native))
      if (call.rfind("drawImage ", 0) == 0)
        copies.push_back(call.substr(call.find(' ', 10) + 1, call.rfind(" -") - call.find(' ', 10) - 1));
    EXPECT_EQ(copies, c.copies) << c.flags;
  }
}

TEST(LevelMeter, RenderingsAreSharedByLookAndTheOldestIsDropped) {
  MeterRenderCache& cache = MeterRenderCache::displayCache();
  cache.clear();
  auto model = meterModel();
  auto ksystem = meterModel(MeterModelFlags::kBars | MeterModelFlags::kKSystem);
  Meter a(model.get(), Rect{0, 0, 120, 20}), b(model.get(), Rect{0, 0, 120, 20}), k(ksystem.get(), Rect{0, 0, 120, 20});
  a.attach();
  b.attach();
  EXPECT_EQ(cache.count(), 1);
  EXPECT_EQ(a.view.control->getBackgroundBitmap(), b.view.control->getBackgroundBitmap());
  EXPECT_EQ(a.view.control->getBandBitmap(), b.view.control->getBandBitmap());
  // K-System colours paint other bands: never the plain meter's rendering.
  k.attach();
  EXPECT_EQ(cache.count(), 2);
  EXPECT_NE(k.view.control->getBandBitmap(), a.view.control->getBandBitmap());
  // Another style value is another look.
  Meter red(model.get(), Rect{0, 0, 120, 20});
  red.view.native->style().setValue("minband", "#FF0000");
  red.attach();
  EXPECT_NE(red.view.control->getBandBitmap(), a.view.control->getBandBitmap());

  for (int32_t i = 0; i < 16; ++i) {
    Meter other(model.get(), Rect{0, 0, 200 + i, 20});
    other.attach();
  }
  EXPECT_EQ(cache.count(), MeterRenderCache::kMaxEntries);
  Meter again(model.get(), Rect{0, 0, 120, 20});
  again.attach();  // the first rendering was dropped: made anew
  EXPECT_NE(again.view.control->getBandBitmap(), a.view.control->getBandBitmap());
  cache.clear();
}

// A one-colour image built in storage the test chooses, so that a new image
// can take the very address of one that died.
class PlacedImage final : public IImage, public ICairoSurface {
 public:
  PlacedImage(uint32_t color, bool& alive)
      : bitmap_(CairoBitmap::create(20, 10, IBitmap::kOpaque, 1.f)), alive_(alive) {
    if (auto port = adoptReference(GetGraphicsHelper()->createGraphics(bitmap_)))
      port->fillRect(Rect{0, 0, 20, 10}, Brush(color));
    alive_ = true;
  }
  tresult queryInterface(const UID& iid, void** out) override {
    if (iid == ICairoSurface::iid)
      *out = static_cast<ICairoSurface*>(this);
    else if (iid == IImage::iid || iid == IUnknown::iid)
      *out = static_cast<IImage*>(this);
    else
      return noInterface(out);
    ++count_;
    return kResultOk;
  }
  int32_t retain() override { return ++count_; }
  int32_t release() override {
    if (--count_ == 0) {
      bitmap_->release();
      alive_ = false;
      this->~PlacedImage();
      return 0;
    }
    return count_;
  }
  int32_t getWidth() const override { return 20; }
  int32_t getHeight() const override { return 10; }
  cairo_surface_t* getSurface() const override { return bitmap_->getSurface(); }

 private:
  ~PlacedImage() = default;
  CairoBitmap* bitmap_;
  bool& alive_;
  int32_t count_ = 1;
};

TEST(LevelMeter, ARenderingIsNeverTakenForAnotherImageAtTheSameAddress) {
  MeterRenderCache::displayCache().clear();
  alignas(PlacedImage) static unsigned char first[sizeof(PlacedImage)], second[sizeof(PlacedImage)];
  bool firstAlive = false, secondAlive = false;
  auto model = meterModel();
  // The background of a cached meter whose style holds image (the test's
  // reference goes to the style).
  auto background = [&model](PlacedImage* image) {
    Meter m(model.get(), Rect{0, 0, 20, 10});
    m.view.native->style().setValue("scalesize", "0");
    m.view.native->style().setImage("monobackimage", image);
    image->release();
    m.attach();
    return pixelOf(static_cast<IBitmap*>(m.view.control->getBackgroundBitmap()), 5, 5);
  };
  EXPECT_EQ(background(new (first) PlacedImage(0xFF0000FFu, firstAlive)), 0xFF0000FFu);
  // The meter and its style are gone. A new image takes the first one's
  // place whenever that place is free, as an allocator would give it.
  PlacedImage* blue = firstAlive ? new (second) PlacedImage(0xFFFF0000u, secondAlive)
                                 : new (first) PlacedImage(0xFFFF0000u, firstAlive);
  EXPECT_EQ(background(blue), 0xFFFF0000u);
  MeterRenderCache::displayCache().clear();
  EXPECT_FALSE(firstAlive || secondAlive);
}

// Records the messages its model sends it.
class Target : public Object {
 public:
  void notify(ISubject*, IMessage& message) override { heard.push_back(message.getID().str()); }
  std::vector<std::string> heard;
};

TEST(LevelMeter, AClickResetsTheLevelsAndTheTooltipReadsTheLevel) {
  auto model = meterModel(MeterModelFlags::kBars | MeterModelFlags::kPeakLines);
  auto target = makeObject<Target>();
  model->setMessageTarget(target->asUnknown());
  Meter m(model.get(), Rect{0, 0, 660, 40}, "0");
  m.attach();
  m.view.native->mouseDown(MouseEvent(MouseEvent::kPressed, Point{10, 10}, MouseEvent::kPrimaryButton));
  EXPECT_EQ(target->heard, std::vector<std::string>{"resetLevels"});
  EXPECT_EQ(m.view.control->getController(), target->asUnknown());

  setPosition(*model, MeterDisplayModel::kPeakLine, 54.0 / 66.0);
  TooltipEvent show(TooltipEvent::kShow, Point{330, 5});
  EXPECT_TRUE(m.view.control->handleEvent(show));
  EXPECT_TRUE(show.visible);
  EXPECT_EQ(show.text, "-27.0 dB | Peak Hold: -6.0 dB");
  EXPECT_TRUE(m.view.control->isPointerInside());
  TooltipEvent hide(TooltipEvent::kHide);
  m.view.control->handleEvent(hide);
  EXPECT_FALSE(m.view.control->isPointerInside());
  model->setMessageTarget(nullptr);
}

TEST(LevelMeter, TheScaleRendersBackgroundMarksAndLabels) {
  auto model = meterModel();
  ViewOf<LevelMeterScale> scale(model.get(), Rect{0, 0, 30, 300});
  NativeView* window = new NativeView;
  window->makeWindow();
  window->addView(scale.native);
  ASSERT_NE(scale.control->getBitmap(), nullptr);
  StyleKeyRecorder style(scale.control->getVisualStyle());
  RecordingPort rec;
  scale.control->paintScale(*rec, style);
  EXPECT_EQ(rec.calls().front(), "fillRect 0 0 30 300 #000000FF");
  EXPECT_FALSE(rec.callsOf("drawLine").empty());
  EXPECT_FALSE(rec.callsOf("drawText").empty());
  EXPECT_EQ(recordedCalls(scale.native).size(), 1u);  // a paint copies the bitmap
  window->release();
}

// With no style of its own, the scale's labels stand out from its
// background enough to be read (they were light grey on white).
TEST(LevelMeter, DefaultScaleLabelsAreLegibleOnTheBackground) {
  auto model = meterModel();
  ViewOf<LevelMeterScale> scale(model.get(), Rect{0, 0, 40, 300});
  StyleKeyRecorder style(scale.control->getVisualStyle());
  RecordingPort rec;
  scale.control->paintScale(*rec, style);
  const uint32_t back = colorIn(rec.calls().front());
  std::vector<std::string> texts = rec.callsOf("drawText");
  ASSERT_FALSE(texts.empty());
  for (const std::string& text : texts) EXPECT_GE(contrastOf(colorIn(text, text.rfind('"')), back), 4.5) << text;
}

}  // namespace

TEST(LevelMeter, HorizontalScaleLabelsKeepASpaceApartAtEveryWidth) {
  // The list row's meter is 140 x 32: there the labels of -60 and -36 came
  // out touching, reading as "-60-36". Those that do not fit are left out.
  auto model = meterModel();
  for (int32_t width : {100, 140, 200, 400, 660}) {
    SCOPED_TRACE(width);
    Meter m(model.get(), Rect{0, 0, width, 32});
    m.attach();
    RecordingPort rec;
    m.view.control->paintBackground(*rec);
    std::vector<std::pair<int32_t, int32_t>> spans;  // left, right of each label
    for (const std::string& call : rec.callsOf("drawText")) {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_EQ(std::sscanf(call.c_str(), "drawText %d %d %d %d", &left, &top, &right, &bottom), 4) << call;
      EXPECT_GE(top, m.view.control->getLayout().stripSize) << "a label over the bar: " << call;
      spans.emplace_back(left, right);
    }
    EXPECT_GE(spans.size(), 3u);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
      EXPECT_GE(spans[i].first - spans[i - 1].second, 3) << spans[i - 1].second << " " << spans[i].first;
  }
}

// A vertical meter's labels beside its strips stand clear of the ticks'
// ends (they touched: "-12" read as part of its line).
TEST(LevelMeter, VerticalScaleLabelsKeepClearOfTheTicks) {
  auto model = meterModel();
  for (int32_t width : {40, 80}) {
    SCOPED_TRACE(width);
    Meter m(model.get(), Rect{0, 0, width, 300});
    m.attach();
    ASSERT_TRUE(m.view.control->getLayout().vertical);
    RecordingPort rec;
    m.view.control->paintBackground(*rec);
    int32_t tickEnd = 0;
    for (const std::string& call : rec.callsOf("drawLine ")) {
      int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      ASSERT_EQ(std::sscanf(call.c_str(), "drawLine %d %d %d %d", &x1, &y1, &x2, &y2), 4) << call;
      tickEnd = std::max({tickEnd, x1, x2});
    }
    ASSERT_GT(tickEnd, 0);
    const std::vector<std::string> texts = rec.callsOf("drawText");
    ASSERT_GE(texts.size(), 3u);
    const Font& font = UserControl::getDefaultFont();
    for (const std::string& call : texts) {
      int32_t left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_EQ(std::sscanf(call.c_str(), "drawText %d %d %d %d", &left, &top, &right, &bottom), 4) << call;
      const size_t open = call.find('"'), close = call.find('"', open + 1);
      Rect size;
      GetGraphicsHelper()->measureText(size, call.substr(open + 1, close - open - 1), font);
      // Right-aligned in its box: the text begins at the box's right less its width.
      EXPECT_GE(right - size.getWidth() - tickEnd, 3) << call;
    }
  }
}
