// A speaker mirrored from a real plindor process (a simulated QV410 on
// discovery ports of its own), drawn: the EQ curve display of the speaker
// changes when another client changes a band, and the main meter moves
// with plindor's level.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/values/variant.h"
#include "dsp/curves/curveviewmaker.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramref.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/dovrineqcomponent.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr int kTimeout = 15000;  // ms; the sanitizers slow plindor down

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// One application process: its own network manager (so its own connection
/// to plindor) and a speaker root for the QV410 it finds.
class Client : public IServerListener {
 public:
  explicit Client(uint16_t portBase) : manager(settings(portBase)) {
    manager.setReportFunction([](void*, const char*) {}, nullptr);
    EXPECT_EQ(manager.addServerListener(this), 0);
    EXPECT_EQ(manager.start(0), 0);
    root = makeObject<SpeakerRootComponent>(String("QV410"), &manager, &manager.getFileTransferManager());
    EXPECT_EQ(root->initialize(nullptr), kResultOk);
  }
  ~Client() {
    (void)root->terminate();
    root.reset();
    EXPECT_EQ(manager.removeServerListener(this), 0);
    manager.stop();
  }
  static Settings settings(uint16_t portBase) { return zelTestSettings(portBase, 4, Settings{}.clientPortCount, 200); }
  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (info.name && std::string(info.name) == "QV410") serverId = id;
  }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}

  SpeakerComponent* speaker() const { return root->getSpeaker(); }
  /// A parameter by its device path below the speaker ("line/ch1/mute").
  IParameter* param(const char* path) const { return speaker()->findParameterByPath(CString(path)); }

  NetworkManager manager;
  ObjectReference<SpeakerRootComponent> root;
  uint32_t serverId = 0;
};

class SpeakerViewsPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = freePortRange(47000, 300, 4);
    ASSERT_NE(portBase, 0);
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "4");
    plindor->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    ASSERT_TRUE(plindor->start({"QV410"}));
  }
  void TearDown() override {
    clients.clear();
    pump();
  }

  Client& addClient() {
    clients.push_back(std::make_unique<Client>(portBase));
    return *clients.back();
  }
  /// Pumps every client and runs its tree's idle processing until condition
  /// holds or timeoutMs pass; answers the condition.
  bool pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    const int64_t end = nowMs() + timeoutMs;
    for (;;) {
      for (auto& c : clients) {
        c->manager.pump();
        c->root->onIdle();
      }
      pump();
      if (condition()) return true;
      if (nowMs() >= end) return false;
      clients.front()->manager.wait(5);
    }
  }
  void subscribe(Client& c) {
    ASSERT_TRUE(pumpUntil([&] { return c.serverId != 0; }, kTimeout)) << plindor->output();
    ASSERT_TRUE(c.root->subscribe(c.serverId));
    ASSERT_TRUE(pumpUntil([&] { return c.root->getSynchronizeCount() > 0; }, kTimeout));
  }

  TestHome home{"dovrin-speaker-views"};
  uint16_t portBase = 0;
  std::unique_ptr<PlindorProcess> plindor;
  std::vector<std::unique_ptr<Client>> clients;
};

/// A view made by name, on a window of its own.
class ShownView {
 public:
  ShownView(Component& component, const char* name, const Rect& bounds) {
    auto made = ObjectReference<IUnknown>::adopt(component.createView(CString(name), Variant(), bounds));
    auto native = queryReference<INativeView>(made.get());
    view = native ? NativeView::from(native.get()) : nullptr;
    if (!view) return;
    window = new NativeView;
    window->makeWindow();
    window->addView(view);
  }
  ~ShownView() {
    if (window) window->release();
  }
  ShownView(const ShownView&) = delete;
  ShownView& operator=(const ShownView&) = delete;

  /// A view written to a PNG file at path and read back (null when either
  /// fails).
  struct Rendered {
    Rendered(NativeView* view, const std::string& path) {
      if (view && ViewRenderer::writePng(view, path.c_str(), 1.f))
        bitmap = adoptReference(GetGraphicsHelper()->loadImage(path.c_str()));
    }
    ObjectReference<IBitmap> bitmap;
  };
  ObjectReference<IBitmap> png(const std::string& path) const { return Rendered(view, path).bitmap; }

  NativeView* view = nullptr;
  NativeView* window = nullptr;
};

/// The pixels of a grid of samples over the bitmap.
std::vector<uint32_t> samples(IBitmap* bitmap) {
  std::vector<uint32_t> out;
  auto* pixels = static_cast<CairoBitmap*>(bitmap);
  for (int32_t y = 0; y < pixels->getPixelHeight(); y += 4)
    for (int32_t x = 0; x < pixels->getPixelWidth(); x += 4) out.push_back(pixels->getPixel(x, y));
  return out;
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST_F(SpeakerViewsPlindor, EqCurveFollowsABandChangedByAnotherClient) {
  Client& shown = addClient();
  Client& editor = addClient();
  subscribe(shown);
  subscribe(editor);
  auto* eq = unknownCast<DovrinEqComponent>(shown.speaker()->getInputEq() ? shown.speaker()->getInputEq()->asUnknown()
                                                                          : nullptr);
  ASSERT_TRUE(eq);

  ShownView display(*eq, kCurveDisplayView, Rect{0, 0, 300, 120});
  ASSERT_TRUE(display.view);
  const std::string before = home.path() + "/eq-before.png", after = home.path() + "/eq-after.png";
  auto first = display.png(before);
  ASSERT_TRUE(first);
  // Rendering again without a change draws the same pixels.
  EXPECT_EQ(differing(samples(first.get()), samples(display.png(before).get())), 0);

  // The other client turns band 4 on and lifts it by 12 dB.
  IParameter* gain = shown.param("line/ch1/eq/eqgain4");
  ASSERT_TRUE(gain);
  editor.param("line/ch1/eq/eqbandon4")->setValue(Variant(1), true);
  editor.param("line/ch1/eq/eqallon")->setValue(Variant(1), true);
  editor.param("line/ch1/eq/eqgain4")->setValue(Variant(12.0), true);
  ASSERT_TRUE(pumpUntil([&] { return valueOf(gain) > 11.9; }, kTimeout));

  auto second = display.png(after);
  ASSERT_TRUE(second);
  EXPECT_GT(differing(samples(first.get()), samples(second.get())), 10);
}

TEST_F(SpeakerViewsPlindor, MeterViewFollowsPlindorsMeter) {
  Client& client = addClient();
  subscribe(client);
  SpeakerComponent* speaker = client.speaker();
  IParameter* mute = client.param("line/ch1/mute");
  ASSERT_TRUE(mute);

  // The speaker's main meter view. plindor's packets name no meter group:
  // its level reaches the view as the value of the input meter.
  ShownView mainMeter(*speaker, SpeakerComponent::kMeterView, Rect{0, 0, 40, 200});
  ASSERT_TRUE(mainMeter.view);
  auto* display = dynamic_cast<LevelMeterDisplay*>(mainMeter.view->getUserControl());
  ASSERT_TRUE(display);
  IParameter* bar = display->getModel()->getChannel(MeterDisplayModel::kBar);
  ASSERT_TRUE(bar);
  const int64_t start = speaker->getMeters().getAcceptedPackets();
  mute->setValue(Variant(0), true);
  ASSERT_TRUE(
      pumpUntil([&] { return speaker->getMeters().getAcceptedPackets() >= start + 10 && bar->getNormalized() > 0.05; },
                kTimeout));
  EXPECT_EQ(speaker->getMeters().getRefusedPackets(), 0);
  EXPECT_FALSE(speaker->getMeters().isMainFromPackets());
  EXPECT_GT(valueOf(speaker->getParams().lookup("meter")), 0.05);
  ShownView::Rendered loud(mainMeter.view, home.path() + "/meter-loud.png");

  // Muted, plindor's level is 0 and the meter falls to rest.
  mute->setValue(Variant(1), true);
  ASSERT_TRUE(pumpUntil([&] { return bar->getNormalized() == 0.f; }, kTimeout));
  ShownView::Rendered quiet(mainMeter.view, home.path() + "/meter-quiet.png");
  ASSERT_TRUE(loud.bitmap && quiet.bitmap);
  EXPECT_GT(differing(samples(loud.bitmap.get()), samples(quiet.bitmap.get())), 0);
}

}  // namespace
