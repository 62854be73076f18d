// The speaker list against a real plindor on discovery ports of its own: a
// plindor sends no grouped meter packets, only its level as the value of
// "line/ch1/meter", and the meter of its row moves with that level.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "program/forms/speakerlistview.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/plindortesting.h"
#include "tests/support/freeports.h"
#include "tests/support/pumpuntilquiet.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kSerial = "444444444";  // the KR7

class SpeakerListPlindor : public ::testing::Test {
 protected:
  void TearDown() override {
    if (view) view->release();
    if (manager) {
      manager->stopDiscovery();
      while (manager->countSpeakerItems() > 0) manager->removeItem(manager->getSpeakerItem(0));
    }
    manager = nullptr;
    pumpUntilQuiet(SignalHandler::instance());
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  /// The bar value the meter view of row draws (-1 without one).
  double rowMeter(int32_t row) const {
    const int32_t child = row;  // the rows' meters are the list's only children
    if (!view || child >= view->countChildren()) return -1.0;
    auto* meter = dynamic_cast<LevelMeterDisplay*>(NativeView::from(view->getChild(child))->getUserControl());
    IParameter* bar = meter ? meter->getModel()->getChannel(MeterDisplayModel::kBar) : nullptr;
    return bar ? bar->getNormalized() : -1.0;
  }

  TestHome home{"dovrin-list-meter"};
  std::unique_ptr<NetworkManager> network;
  ObjectReference<SpeakerNetworkManager> manager;
  NativeView* view = nullptr;
};

}  // namespace

TEST_F(SpeakerListPlindor, ARowsMeterMovesWithPlindorsLevel) {
  const uint16_t portBase = freePortRange(45000, 100, 8);
  ASSERT_NE(portBase, 0);
  network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
  const std::unique_ptr<PlindorProcess> plindor = startPlindor(home.path() + "/KR7", "KR7", portBase);
  ASSERT_TRUE(plindor->running());
  manager = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
  manager->startDiscovery();
  auto speaker = [&]() -> SpeakerComponent* {
    SpeakerNetworkItem* it = manager->findItemBySpeakerId(String(kSerial));
    return it && it->getSpeakerRoot()->isLinkOpen() && !it->getSpeakerRoot()->isSynchronizing()
               ? it->getSpeakerComponent()
               : nullptr;
  };
  ASSERT_TRUE(loopUntil([&] { return speaker() && speaker()->getDeviceParams().inputMute; }, kPlindorStartTimeout));
  view = NativeView::from(UserControl::handOverNativeView(new SpeakerListView(Rect{0, 0, 700, 200}, manager.get())));
  ASSERT_NE(view, nullptr);
  view->makeWindow();
  ASSERT_EQ(view->countChildren(), 1);  // the row's meter

  IParameter* mute = speaker()->getDeviceParams().inputMute;
  mute->setValue(Variant(0), true);
  ASSERT_TRUE(loopUntil([&] { return rowMeter(0) > 0.05; }, kPlindorValueTimeout)) << rowMeter(0);
  EXPECT_FALSE(speaker()->getMeters().isMainFromPackets());
  // Muted, plindor's level is 0 and the row's meter falls to rest.
  mute->setValue(Variant(1), true);
  EXPECT_TRUE(loopUntil([&] { return rowMeter(0) == 0.0; }, kPlindorValueTimeout)) << rowMeter(0);
}
