// The parametric EQ curve display: band colours, opacity, the micro info
// bar, which curves a change recomputes, hit tests, clicks, drags, the
// wheel, passive displays, a spectrum source, and the EQ component's views.

#include "dsp/displays/parameqcurvedisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/eq/eqcomponent.h"
#include "dsp/spectrum/sonogrampainter.h"
#include "dsp/spectrum/spectrumframe.h"
#include "dsp/spectrum/spectrumsettings.h"
#include "params/components/componentfactoryregistry.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/system/kernel/systemclock.h"
#include "tests/appshell/viewtesting.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/dsp/fakeeqbands.h"
#include "tests/dsp/viewtesthelpers.h"
#include "tests/platform/system/fakeclock.h"

namespace {

constexpr int32_t kWidth = 400, kHeight = 200;

// The handle centre of a band at (f, g) in a 400 x 200 view over 20 Hz to
// 20 kHz and -15..15 dB: columns logarithmic over the width, rows from -2
// to height + 2.
Point centreOf(float f, float g) {
  const double x = kWidth * std::log(f / 20.0) / std::log(1000.0);
  const double y = -2.0 + (1.0 - (g + 15.0) / 30.0) * (kHeight + 4);
  return Point{static_cast<int32_t>(x + 0.5), static_cast<int32_t>(y + 0.5)};
}

// A display of a fake band model on a window.
struct Shown {
  ObjectReference<FakeEqBands> bands;
  ViewOf<ParamEqCurveDisplay> view;
  NativeView* window = new NativeView;

  explicit Shown(int32_t count = 8, uint32_t variant = 0, ObjectReference<FakeEqBands> model = nullptr)
      : bands(model ? model : makeObject<FakeEqBands>(count)),
        view(Rect{0, 0, kWidth, kHeight}, bands.get(), StyleFlags{16, variant}) {}
  ~Shown() { window->release(); }
  void attach() {
    window->makeWindow();
    window->addView(view.native);
  }
  ParamEqCurveDisplay& display() const { return *view.control; }
  void press(Point p, uint32_t keys = MouseEvent::kPrimaryButton) {
    view.native->mouseDown(MouseEvent(MouseEvent::kPressed, p, keys));
  }
  void move(Point p, uint32_t keys = MouseEvent::kPrimaryButton) {
    view.native->mouseMove(MouseEvent(MouseEvent::kMoved, p, keys));
  }
  void release(Point p) { view.native->mouseUp(MouseEvent(MouseEvent::kReleased, p, 0)); }
  void hover(Point p) { view.native->mouseMove(MouseEvent(MouseEvent::kMoved, p, 0)); }
  void leave() {
    MouseEvent e(4, Point{-1, -1}, 0);
    view.native->sendEvent(e);
  }
  bool wheel(Point p, int32_t direction) {
    WheelEvent e(p, direction);
    return display().handleEvent(e);
  }
  std::vector<std::string> drawn() const { return recordedCalls(view.native); }
};

Point shifted(Point p, int32_t dx, int32_t dy) { return Point{p.x + dx, p.y + dy}; }

std::vector<std::string> callsOf(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

TEST(ParamEqCurveDisplay, BandColoursStayInsideTheirTable) {
  const char* eight[] = {"curveLC", "curveLF", "curveLMF", "curveMF", "curveHMF", "curveHMF", "curveHF", "curveHC"};
  for (int32_t n = 0; n < 8; ++n) EXPECT_STREQ(ParamEqCurveDisplay::colorNameOf(n, 8), eight[n]) << n;
  // From 14 bands on the last bands come to 7: they take the last colour.
  EXPECT_EQ(ParamEqCurveDisplay::colorIndexOf(13, 14), 6);
  EXPECT_EQ(ParamEqCurveDisplay::colorIndexOf(14, 16), 6);
  EXPECT_EQ(ParamEqCurveDisplay::colorIndexOf(15, 16), 6);
  EXPECT_EQ(ParamEqCurveDisplay::colorIndexOf(12, 16), 5);

  // Sixteen bands, every curve shown: band 15 is drawn in "curveHC".
  Shown s(16);
  s.bands->sticky = 1;
  const char* names[] = {"curveLC", "curveLF", "curveLMF", "curveMF", "curveHMF", "curveHF", "curveHC"};
  for (int i = 0; i < 7; ++i)
    s.view.native->style().setValue(names[i], colorText(Color::make(10 * (i + 1), 0, 0)).c_str());
  s.attach();
  std::vector<std::string> strokes = callsOf(s.drawn(), "strokePath");
  ASSERT_EQ(strokes.size(), 16u + 1u);  // the bands, then the sum
  // Faint: at the band curves' 30 % opacity.
  EXPECT_NE(strokes[15].find(colorText(Color::make(70, 0, 0, 76))), std::string::npos) << strokes[15];
  EXPECT_NE(strokes[0].find(colorText(Color::make(10, 0, 0, 76))), std::string::npos) << strokes[0];
}

TEST(ParamEqCurveDisplay, BypassedCurvesAndHandlesAtThirtyPercent) {
  Shown s;
  s.bands->bypassed = true;
  s.view.native->style().setValue("drawAllBands", "0");
  s.attach();
  const std::string dimSum = colorText(Color::withAlpha(ParamEqCurveDisplay::kSumColor, 76));
  std::vector<std::string> calls = s.drawn();
  std::vector<std::string> strokes = callsOf(calls, "strokePath");
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_NE(strokes[0].find(dimSum), std::string::npos) << strokes[0];
  std::vector<std::string> handles = callsOf(calls, "fillEllipse");
  ASSERT_EQ(handles.size(), 8u);
  EXPECT_NE(handles[0].find(colorText(Color::withAlpha(s.display().bandColorOf(0, 8), 76))), std::string::npos)
      << handles[0];
  // The switch of all bands back on: "eqCurrentChanged" restores them.
  s.bands->bypassed = false;
  s.bands->currentChanged();
  EXPECT_NE(callsOf(s.drawn(), "strokePath")[0].find(colorText(ParamEqCurveDisplay::kSumColor)), std::string::npos);
  EXPECT_EQ(s.display().getSumCurveStyle().opacity, 1.f);
}

TEST(ParamEqCurveDisplay, MicroDisplayShowsTheHoveredBandAndItsInfo) {
  EXPECT_EQ(ParamEqCurveDisplay::bandInfoText(1000.f, 3.f), "1.0k | 3.0dB");
  EXPECT_EQ(ParamEqCurveDisplay::bandInfoText(250.f, 0.f), "250.0Hz");
  EXPECT_EQ(ParamEqCurveDisplay::bandInfoText(12500.f, -4.25f), "12.5k | -4.2dB");

  Shown s(4, ParamDisplay::kMicro);
  s.bands->bands[1].freq = 100.f;
  s.bands->bands[1].gain = 3.f;
  s.bands->bands[2].gain = 3.f;  // 1 kHz
  s.attach();
  EXPECT_TRUE(callsOf(s.drawn(), "fillEllipse").empty());  // no band hovered
  s.hover(centreOf(1000.f, 3.f));
  EXPECT_EQ(s.display().getSelectedBand(), 2);
  EXPECT_EQ(s.bands->current, 2);
  std::vector<std::string> calls = s.drawn();
  EXPECT_EQ(callsOf(calls, "fillEllipse").size(), 1u);
  std::vector<std::string> texts = callsOf(calls, "drawText");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("\"1.0k | 3.0dB\""), std::string::npos) << texts[0];
  EXPECT_EQ(texts[0].rfind("drawText 0 185 400 200", 0), 0u) << texts[0];  // 12 + 3.5 high, at the bottom
  s.leave();
  EXPECT_EQ(s.display().getSelectedBand(), -1);
  EXPECT_EQ(s.bands->current, -1);
}

TEST(ParamEqCurveDisplay, ABandChangeRecomputesOnlyThatBand) {
  Shown s(16);
  s.attach();
  EXPECT_EQ(s.bands->responses, std::vector<int>(16, 1));
  s.bands->bands[3].gain = 6.f;
  s.bands->bandChanged(3);
  std::vector<int> expected(16, 1);
  expected[3] = 2;
  EXPECT_EQ(s.bands->responses, expected);
  EXPECT_EQ(s.display().getBandCaches()[3].gain, 6.f);
  s.bands->bandChanged(16);  // no such band
  s.bands->bandChanged(-1);
  EXPECT_EQ(s.bands->responses, expected);
  // A new size computes every band again.
  s.view.native->setSize(Rect{0, 0, 300, 120});
  EXPECT_EQ(s.bands->responses[0], 2);
  EXPECT_EQ(s.display().getSum().size(), 300u);
}

TEST(ParamEqCurveDisplay, HitTests) {
  Shown s(6);
  s.bands->bands[2].freq = 1000.f;
  s.bands->bands[5].freq = 1030.f;  // both within the snap distance of each other
  s.bands->bands[0].freq = 20000.f;
  s.bands->bands[3].freq = 20000.f;
  s.bands->bands[4].freq = 20000.f;
  s.bands->bands[1].freq = 100.f;
  s.bands->active[1] = false;
  s.attach();
  ParamEqCurveDisplay& d = s.display();
  // The lower band wins, even on the other band's centre.
  Point offset;
  EXPECT_EQ(d.hitTest(centreOf(1030.f, 0.f), &offset), 2);
  EXPECT_EQ(offset, (Point{centreOf(1030.f, 0.f).x - centreOf(1000.f, 0.f).x, 0}));
  EXPECT_EQ(d.hitTest(shifted(centreOf(1000.f, 0.f), 9, 0)), 5);  // beyond 8 from band 2
  EXPECT_EQ(d.hitTest(Point{150, 20}), -1);

  // Band 1 is off: hit by its column.
  const Point off = centreOf(100.f, 0.f);
  const struct {
    const char* limitOffSnap;
    int32_t near, far, direct;
  } cases[] = {{"1", 1, -1, 1}, {"0", 1, 1, 1}, {"2", -1, -1, 1}};
  for (const auto& c : cases) {
    s.view.native->style().setValue("limitOffSnap", c.limitOffSnap);
    EXPECT_EQ(d.hitTest(Point{off.x + 30, 10}), c.near) << c.limitOffSnap;  // within a tenth of 400
    EXPECT_EQ(d.hitTest(Point{off.x + 60, 10}), c.far) << c.limitOffSnap;
    EXPECT_EQ(d.hitTest(off), c.direct) << c.limitOffSnap;
  }
}

TEST(ParamEqCurveDisplay, ClicksSwitchBandsOnAndOff) {
  Shown s(3);
  s.bands->bands[0].freq = 100.f;
  s.bands->bands[2].freq = 10000.f;
  s.bands->active[2] = false;
  s.attach();
  // An active band clicked without moving goes off.
  s.press(centreOf(1000.f, 0.f));
  EXPECT_EQ(s.display().getSelectedBand(), 1);
  s.release(centreOf(1000.f, 0.f));
  EXPECT_FALSE(s.bands->isBandActive(1));
  EXPECT_EQ(s.bands->log, (std::vector<std::string>{"current 1", "+edit 1", "off 1", "-edit 1"}));
  EXPECT_EQ(s.display().getSelectedBand(), -1);
  // An inactive one goes on and stays on.
  s.bands->log.clear();
  s.press(centreOf(10000.f, 0.f));
  s.release(centreOf(10000.f, 0.f));
  EXPECT_TRUE(s.bands->isBandActive(2));
  EXPECT_EQ(s.bands->log, (std::vector<std::string>{"current 2", "+edit 2", "on 2", "current 2", "-edit 2"}));
}

TEST(ParamEqCurveDisplay, DragsFineDragsAndOffsets) {
  Shown s(1);
  s.attach();
  ParamEqCurveDisplay& d = s.display();
  const Point c = centreOf(1000.f, 0.f);
  auto freqAt = [](double x) { return 20.0 * std::pow(1000.0, x / kWidth); };
  auto gainAt = [](double y) { return -15.0 + 30.0 * (1.0 - (y + 2.0) / (kHeight + 4)); };

  s.press(c);
  s.move(shifted(c, 20, -20));
  EXPECT_NEAR(s.bands->at(0).freq, freqAt(c.x + 20), 0.5);
  EXPECT_NEAR(s.bands->at(0).gain, gainAt(c.y - 20), 1e-3);
  // Back onto the press point: nothing is set for that move.
  const int sets = s.bands->logged("freq");
  s.move(c);
  EXPECT_EQ(s.bands->logged("freq"), sets);
  // Fine: a twentieth of the way from where the key went down.
  s.move(shifted(c, 20, 0), MouseEvent::kPrimaryButton | ParamEqCurveDisplay::kFineKey);
  s.move(shifted(c, 60, -40), MouseEvent::kPrimaryButton | ParamEqCurveDisplay::kFineKey);
  EXPECT_NEAR(s.bands->at(0).freq, freqAt(c.x + 22), 0.5);
  EXPECT_NEAR(s.bands->at(0).gain, gainAt(c.y - 2), 1e-3);
  // The key released: that move re-anchors, and the handle carries on at
  // full speed from where it is (it never jumps to the pointer).
  s.move(shifted(c, 80, -40));
  EXPECT_NEAR(s.bands->at(0).freq, freqAt(c.x + 22), 0.5);
  s.move(shifted(c, 90, -50));
  EXPECT_NEAR(s.bands->at(0).freq, freqAt(c.x + 32), 0.5);
  EXPECT_NEAR(s.bands->at(0).gain, gainAt(c.y - 12), 1e-3);
  s.release(shifted(c, 90, -50));
  EXPECT_TRUE(s.bands->isBandActive(0));  // moved: stays on
  EXPECT_EQ(s.bands->log.back(), "-edit 0");

  // Grabbed 3 pixels beside the centre: "useOffset" 1 keeps the 3 pixels, 0
  // puts the centre under the pointer, 2 keeps it 10 up and left.
  const struct {
    const char* useOffset;
    int32_t shift;
  } cases[] = {{"1", 3}, {"0", 0}, {"2", 10}};
  for (const auto& k : cases) {
    s.bands->bands[0] = EqBandSettings{EqBandType::kPeaking, 0.71f, 1000.f, 0.f};
    s.view.native->style().setValue("useOffset", k.useOffset);
    s.bands->bandChanged(0);
    s.press(shifted(c, 3, 3));
    s.move(shifted(c, 40, 3));
    EXPECT_NEAR(s.bands->at(0).freq, freqAt(c.x + 40 - k.shift), 0.5) << k.useOffset;
    EXPECT_NEAR(s.bands->at(0).gain, gainAt(c.y + 3 - k.shift), 1e-3) << k.useOffset;
    s.release(shifted(c, 40, 3));
  }
  EXPECT_EQ(d.getSelectedBand(), -1);
}

// Escape during a drag puts back what the press found, the switch too, and
// ends the edit; the rest of the press changes nothing, not even the
// switching off of a band the release would see unchanged.
TEST(ParamEqCurveDisplay, EscapeDuringADragPutsTheBandBack) {
  Shown s(3);
  s.bands->bands[0].freq = 100.f;
  s.bands->active[2] = false;
  s.bands->bands[2].freq = 10000.f;
  s.attach();
  auto escape = [&] {
    KeyEvent key(KeyEvent::kKeyDown, KeyEvent::kEscape, 0, 0);
    return s.display().handleEvent(key);
  };
  EXPECT_FALSE(escape()) << "no drag";
  for (int32_t band : {1, 2}) {
    const EqBandSettings before = s.bands->at(band);
    const bool wasActive = s.bands->isBandActive(band);
    const Point c = centreOf(before.freq, before.gain);
    s.press(c);
    s.move(shifted(c, 30, -30));
    EXPECT_NE(s.bands->at(band).freq, before.freq);
    EXPECT_TRUE(escape());
    EXPECT_EQ(s.bands->at(band).freq, before.freq) << band;
    EXPECT_EQ(s.bands->at(band).gain, before.gain) << band;
    EXPECT_EQ(s.bands->isBandActive(band), wasActive) << band;
    EXPECT_EQ(s.bands->log.back(), "-edit " + std::to_string(band));
    const size_t logged = s.bands->log.size();
    s.move(shifted(c, 60, -60));
    s.release(shifted(c, 60, -60));
    EXPECT_EQ(s.bands->log.size(), logged) << band;
    EXPECT_FALSE(escape());
  }
}

TEST(ParamEqCurveDisplay, WheelChangesTheQOfAnActiveBand) {
  const struct {
    int32_t direction;
    float q;
  } cases[] = {{WheelEvent::kUp, 1.01f}, {WheelEvent::kDown, 0.41f}, {5, 0.71f}};
  for (const auto& c : cases) {
    Shown s(2);
    s.bands->bands[1].freq = 100.f;
    s.attach();
    EXPECT_TRUE(s.wheel(centreOf(1000.f, 0.f), c.direction));
    EXPECT_FLOAT_EQ(s.bands->at(0).q, c.q) << c.direction;
    EXPECT_EQ(s.bands->current, 0);
    EXPECT_EQ(s.bands->logged("+edit"), c.q != 0.71f ? 1 : 0);
  }
  Shown off(2);
  off.bands->bands[1].freq = 100.f;
  off.bands->active[0] = false;
  off.attach();
  EXPECT_FALSE(off.wheel(centreOf(1000.f, 0.f), WheelEvent::kUp));
  EXPECT_FLOAT_EQ(off.bands->at(0).q, 0.71f);
  EXPECT_TRUE(off.bands->log.empty());
}

TEST(ParamEqCurveDisplay, PassiveDisplaysTakeNoMouseAndDrawNoHandles) {
  Shown s(2, ParamDisplay::kMicro | ParamDisplay::kPassive);  // "CurveSelectDisplay"
  s.attach();
  EXPECT_EQ(s.display().getPainter(), nullptr);
  EXPECT_EQ(s.display().getGridLayer(), nullptr);
  const Point c = centreOf(1000.f, 0.f);
  s.press(c);
  EXPECT_EQ(s.view.native->getMouseHandler(), nullptr);
  s.release(c);
  MouseEvent hover(MouseEvent::kMoved, c, 0);
  EXPECT_FALSE(s.display().onMouseMove(hover));
  EXPECT_FALSE(s.wheel(c, WheelEvent::kUp));
  EXPECT_TRUE(s.bands->log.empty());
  std::vector<std::string> calls = s.drawn();
  EXPECT_TRUE(callsOf(calls, "fillEllipse").empty());
  EXPECT_EQ(callsOf(calls, "strokePath").size(), 1u);  // the sum
}

// A band model with a spectrum: a waterfall of 64 bins.
class SpectrumBands : public FakeEqBands, public ISpectrumSource {
 public:
  SpectrumBands() : FakeEqBands(2), levels(64) {
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = -90.f + static_cast<float>(i);
  }
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ISpectrumSource>(this, iid, out) ? kResultOk : FakeEqBands::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(FakeEqBands)
  bool isOn() const override { return true; }
  bool hasSecondFrame() const override { return false; }
  int32_t getMode() const override { return 1; }
  bool getFrame(SpectrumFrame& frame, bool& isNew, int32_t which) override {
    if (which != 0) return false;
    frame = SpectrumFrame{levels.data(), nullptr, nullptr, static_cast<int32_t>(levels.size())};
    isNew = true;
    return true;
  }
  bool getConfig(SpectrumSettings& settings) override {
    settings.style = 7;
    settings.flags = 0;
    settings.minLevel = -90.f;
    return true;
  }
  int32_t getLineStep() const override { return 2; }
  float getSampleRate() const override { return 48000.f; }
  void enable(int32_t on) override { enabled.push_back(on); }

  std::vector<float> levels;
  std::vector<int32_t> enabled;
};

TEST(ParamEqCurveDisplay, SpectrumSourceFeedsTheWaterfallAtMostEveryInterval) {
  FakeClock clock;
  int64_t& now = clock.now;
  auto model = ObjectReference<SpectrumBands>::adopt(new SpectrumBands);
  {
    Shown s(2, 0, model);
    s.attach();
    EXPECT_EQ(model->enabled, std::vector<int32_t>{1});
    SonogramPainter* painter = s.display().getPainter();
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->getStyle(), 7);  // the source's configuration after the layers
    EXPECT_EQ(painter->getSampleRate(), 48000.f);
    ASSERT_NE(s.display().getCurveBitmap(), nullptr);
    Message changed(CString("spectrumConfigChanged"));
    model->signal(changed);
    EXPECT_EQ(painter->getLineStep(), 2);
    IBitmap* waterfall = painter->getWaterfallBitmap();
    ASSERT_NE(waterfall, nullptr);
    (void)s.drawn();  // a line: the bottom two rows take the newest frame
    const uint32_t newest = pixelOf(waterfall, kWidth - 1, kHeight - 1);
    EXPECT_NE(newest, Color::kBlack);
    EXPECT_EQ(pixelOf(waterfall, kWidth - 1, kHeight - 3), Color::kBlack);
    now += 5;  // within the interval: the bitmap as it is
    (void)s.drawn();
    EXPECT_EQ(pixelOf(waterfall, kWidth - 1, kHeight - 3), Color::kBlack);
    now += 20;
    (void)s.drawn();
    EXPECT_EQ(pixelOf(waterfall, kWidth - 1, kHeight - 3), newest);
    s.view.native->setSize(Rect{0, 0, 50, 50});  // 100 pixels or less: no spectrum
    (void)s.drawn();
    s.window->removeView(s.view.native);
  }
  EXPECT_EQ(model->enabled, (std::vector<int32_t>{1, 0}));
}

TEST(ParamEqCurveDisplay, TheEqComponentMakesItsDisplays) {
  // The speaker model's EQ variant of the shipped channel, made as the base.
  (void)ComponentFactoryRegistry::instance()->addFactory(CString("DovrinEqComponent"),
                                                         EQComponent::kClassInfo.getFactory());
  auto root = buildShipped("DovrinChannelDSP");
  auto* eq = componentAt<EQComponent>(root.get(), "eq");
  ASSERT_NE(eq, nullptr);
  const struct {
    const char* name;
    bool micro, passive;
  } cases[] = {{"CurveDisplay", false, false},
               {"CurveDisplayTransparent", false, false},
               {"CurveMicroDisplay", true, false},
               {"CurveSelectDisplay", true, true}};
  for (const auto& c : cases) {
    auto made = ObjectReference<IUnknown>::adopt(eq->createView(CString(c.name), Variant(), Rect{0, 0, 300, 100}));
    auto native = queryReference<INativeView>(made.get());
    ASSERT_TRUE(native) << c.name;
    auto* display = unknownCast<ParamEqCurveDisplay>(NativeView::from(native.get())->getUserControl());
    ASSERT_NE(display, nullptr) << c.name;
    EXPECT_EQ(display->getBandModel(), static_cast<IEqBands*>(eq));
    EXPECT_EQ(display->isMicro(), c.micro) << c.name;
    EXPECT_EQ(display->isPassive(), c.passive) << c.name;
    EXPECT_EQ(display->getBandCaches().size(), 8u);
    // A clone shows the same band model with a painter of its own.
    auto copy = ObjectReference<Object>::adopt(display->clone());
    auto* clone = unknownCast<ParamEqCurveDisplay>(copy ? copy->asUnknown() : nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getBandModel(), display->getBandModel());
    EXPECT_EQ(clone->getPainter() == nullptr, c.passive) << c.name;
    if (clone->getPainter()) {
      EXPECT_NE(clone->getPainter(), display->getPainter());
    }
    NativeView* window = new NativeView;
    window->makeWindow();
    window->addView(NativeView::from(native.get()));
    EXPECT_EQ(eq->countViews(), 1) << c.name;
    window->release();
    EXPECT_EQ(eq->countViews(), 0) << c.name;
  }
  // Made by name: no band model, drawn dimmed, nothing to hit.
  ObjectReference<Object> made = ParamEqCurveDisplay::kClassInfo.createObject();
  auto* empty = unknownCast<ParamEqCurveDisplay>(made ? made->asUnknown() : nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->hitTest(Point{10, 10}), -1);
}

}  // namespace
