// Speaker presets against a real plindor on discovery ports of its own: the
// speaker inspector follows the speaker selected in this process's list,
// saves its settings as a preset, the speaker is changed, and loading the
// preset brings the device back to the preset's values, read back by a
// second client, while the output section, the amplifier level, the
// contour and the link id keep what the device holds.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/alert.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/plindortesting.h"
#include "tests/rooms/presettesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/freeports.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kSerial = "444444444";    // the KR7
constexpr const char* kQVSerial = "123456789";  // the QV410

std::string textAt(SpeakerComponent* speaker, const char* path) {
  Variant v;
  IParameter* p = speaker ? speaker->findParameterByPath(CString(path)) : nullptr;
  return p ? toUtf8(p->getValue(v).asString()) : "<none>";
}

bool command(Inspector& inspector, const char* name) {
  CommandMsg msg{CString("File"), CString(name), nullptr, false};
  return inspector.interpretCommand(msg);
}

/// What the test sets and reads back: numbers by path, and the link id.
struct Values {
  double eqGain, volume, ampLevel, outputVolume, contour;
  const char* linkId;
  /// What is set for the contour once the device's state is applied: the
  /// tree then holds the simulated speaker's three contours, and its last,
  /// 2, is not the default that a load setting the contour would bring.
  double contourSent = 2.0;
};

class PresetsPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
    portBase = freePortRange(44000, 100, 8);
    ASSERT_NE(portBase, 0);
    network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
    readerNetwork = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
  }
  void TearDown() override {
    if (inspector) (void)inspector->terminate();
    inspector = nullptr;
    for (SpeakerNetworkManager* m : {manager.get(), reader.get()})
      if (m) m->stopDiscovery();
    manager = nullptr;
    reader = nullptr;
    deliverPosted();
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  SpeakerComponent* speaker(const char* serial = kSerial) const {
    SpeakerNetworkItem* it = manager->findItemBySpeakerId(String(serial));
    return it ? it->getSpeakerComponent() : nullptr;
  }
  SpeakerComponent* readBack(const char* serial = kSerial) const {
    SpeakerNetworkItem* it = reader->findItemBySpeakerId(String(serial));
    return it ? it->getSpeakerComponent() : nullptr;
  }
  /// Both lists hold serial's speaker with its tree synchronized.
  bool synchronized(const char* serial) const {
    for (SpeakerNetworkManager* m : {manager.get(), reader.get()}) {
      SpeakerNetworkItem* it = m->findItemBySpeakerId(String(serial));
      if (!it || !it->getSpeakerComponent()) return false;
      IParameter* gain = it->getSpeakerComponent()->findParameterByPath(CString("line/ch1/eq/eqgain1"));
      if (!gain || !gain->isEnabled() || !it->getSpeakerRoot()->isLinkOpen() ||
          it->getSpeakerRoot()->isSynchronizing() || it->getSpeakerRoot()->getSynchronizeCount() == 0)
        return false;
    }
    return true;
  }
  void startLists() {
    manager = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    manager->startDiscovery();
    reader = makeObject<SpeakerNetworkManager>(readerNetwork.get(), &readerNetwork->getFileTransferManager());
    reader->startDiscovery();
  }
  void apply(const Values& v) {
    SpeakerComponent* s = speaker();
    const struct {
      const char* path;
      double value;
    } numbers[] = {{"line/ch1/eq/eqgain1", v.eqGain},
                   {"line/ch1/volume", v.volume},
                   {"line/ch1/amplevel1", v.ampLevel},
                   {"output/ch1/volume", v.outputVolume},
                   {"contour", v.contourSent}};
    for (const auto& n : numbers) s->findParameterByPath(CString(n.path))->setValue(Variant(n.value), true);
    s->findParameter(CString("ctrl_id"))->setValue(Variant(String(v.linkId)), true);
  }
  /// The device holds v, as the second client reads it, as far as the
  /// simulated speaker has the parameters (its tree has no output section,
  /// amplifier levels or link id); those are read from this process's
  /// mirror, which would show any value a load set for them.
  bool deviceHolds(const Values& v) {
    return loopUntil(
        [&] {
          SpeakerComponent* r = readBack();
          SpeakerComponent* m = speaker();
          // The mirror too: a preset is saved from what this process holds.
          for (SpeakerComponent* s : {r, m})
            if (std::fabs(numberAt(s, "line/ch1/eq/eqgain1") - v.eqGain) >= 0.01 ||
                std::fabs(numberAt(s, "line/ch1/volume") - v.volume) >= 0.01 ||
                std::fabs(numberAt(s, "contour") - v.contour) >= 0.01)
              return false;
          return std::fabs(numberAt(m, "line/ch1/amplevel1") - v.ampLevel) < 0.01 &&
                 std::fabs(numberAt(m, "output/ch1/volume") - v.outputVolume) < 0.01 &&
                 textAt(m, "ctrl_id") == v.linkId;
        },
        kPlindorValueTimeout);
  }
  /// What the second client reads (or the mirror), for a failure's message.
  std::string readBackText(bool mirror = false) const {
    SpeakerComponent* r = mirror ? speaker() : readBack();
    std::string out;
    for (const char* path :
         {"line/ch1/eq/eqgain1", "line/ch1/volume", "line/ch1/amplevel1", "output/ch1/volume", "contour"})
      out += std::string(path) + "=" + std::to_string(numberAt(r, path)) + " ";
    return out + "ctrl_id=" + textAt(r, "ctrl_id");
  }

  TestHome home{"dovrin-presets-e2e"};
  uint16_t portBase = 0;
  std::unique_ptr<NetworkManager> network;
  std::unique_ptr<NetworkManager> readerNetwork;
  ObjectReference<SpeakerNetworkManager> manager, reader;
  ObjectReference<SpeakerInspector> inspector;
};

}  // namespace

TEST_F(PresetsPlindor, ALoadedPresetBringsBackItsValuesAndLeavesTheDevicesOwn) {
  const std::unique_ptr<PlindorProcess> plindor = startPlindor(home.path() + "/KR7", "KR7", portBase);
  ASSERT_TRUE(plindor->running());
  startLists();
  ASSERT_TRUE(loopUntil([&] { return synchronized(kSerial); }, kPlindorStartTimeout));

  inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  manager->findItemBySpeakerId(String(kSerial))->setSelected(true, true);
  ASSERT_TRUE(loopUntil([&] { return inspector->getInspectedComponent() == speaker(); }, kPlindorValueTimeout));

  const Values saved{4.5, -6.0, -3.0, -2.0, 2.0, "LINK-A"};
  apply(saved);
  ASSERT_TRUE(deviceHolds(saved)) << readBackText() << "\nmirror: " << readBackText(true);
  ASSERT_TRUE(command(*inspector, "Save Preset"));
  inspector->findParameter(CString(Inspector::kNewPresetNameParam))->setValue(Variant(String("Show")), true);
  // A name that tries to climb out of the folder stays inside it.
  ASSERT_TRUE(command(*inspector, "Save Preset"));
  inspector->findParameter(CString(Inspector::kNewPresetNameParam))->setValue(Variant(String("../x")), true);
  const std::string presets = home.path() + "/home/docs/Korvalis/Dovrin Control/Presets";
  EXPECT_EQ(filesIn(presets + "/spk"), (std::vector<std::string>{".._x.spk", "Show.spk"}));
  EXPECT_EQ(filesIn(presets), (std::vector<std::string>{"spk"}));

  const Values changed{-7.0, -20.0, -10.0, -9.0, 2.0, "LINK-B"};
  apply(changed);
  ASSERT_TRUE(deviceHolds(changed)) << readBackText() << "\nmirror: " << readBackText(true);

  PresetView view(inspector->getPresetList());
  ASSERT_TRUE(view.select(inspector->getPresetList(), "Show"));
  ASSERT_TRUE(command(*inspector, "Load Preset"));
  // The preset's values; the output, amplifier level, contour and link id
  // as the device had them.
  EXPECT_TRUE(deviceHolds({4.5, -6.0, -10.0, -9.0, 2.0, "LINK-B"}))
      << readBackText() << "\nmirror: " << readBackText(true);
  // Nothing more arrives later that would undo it: the device tells this
  // process a value of the second client's after everything before it, and
  // the values held back here meanwhile have been applied.
  readBack()->findParameterByPath(CString("line/ch1/delay"))->setValue(Variant(12.5), true);
  ASSERT_TRUE(loopUntil(
      [&] {
        return std::fabs(numberAt(speaker(), "line/ch1/delay") - 12.5) < 0.01 &&
               manager->findItemBySpeakerId(String(kSerial))->getSpeakerRoot()->getDeferredValues().empty();
      },
      kPlindorValueTimeout))
      << numberAt(speaker(), "line/ch1/delay");
  EXPECT_TRUE(deviceHolds({4.5, -6.0, -10.0, -9.0, 2.0, "LINK-B"}))
      << readBackText() << "\nmirror: " << readBackText(true);
}

TEST_F(PresetsPlindor, AQVPresetOnAK7AsksFirstAndAnsweredNoTheDeviceKeepsItsValues) {
  const std::unique_ptr<PlindorProcess> k7 = startPlindor(home.path() + "/KR7", "KR7", portBase);
  const std::unique_ptr<PlindorProcess> qv = startPlindor(home.path() + "/QV410", "QV410", portBase);
  ASSERT_TRUE(k7->running() && qv->running());
  startLists();
  ASSERT_TRUE(loopUntil([&] { return synchronized(kSerial) && synchronized(kQVSerial); }, kPlindorStartTimeout));
  inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  auto set = [&](const char* serial, const char* path, double value) {
    speaker(serial)->findParameterByPath(CString(path))->setValue(Variant(value), true);
  };
  // The device, as the second client reads it, holds volume and gain.
  auto deviceAt = [&](const char* serial, double volume, double gain) {
    return loopUntil(
        [&] {
          SpeakerComponent* r = readBack(serial);
          return std::fabs(numberAt(r, "line/ch1/volume") - volume) < 0.01 &&
                 std::fabs(numberAt(r, "line/ch1/eq/eqgain1") - gain) < 0.01;
        },
        kPlindorValueTimeout);
  };

  // The QV's settings as a preset (what "Save Preset" writes while the QV
  // is inspected).
  set(kQVSerial, "line/ch1/volume", -6.0);
  set(kQVSerial, "line/ch1/eq/eqgain1", 4.5);
  ASSERT_TRUE(inspector->getPresetList().writePreset(*speaker(kQVSerial), String("Club")));

  manager->findItemBySpeakerId(String(kSerial))->setSelected(true, true);
  ASSERT_TRUE(loopUntil([&] { return inspector->getInspectedComponent() == speaker(); }, kPlindorValueTimeout));
  PresetListModel& presets = inspector->getPresetList();
  ASSERT_EQ(presets.getItemCount(), 2);
  EXPECT_EQ(presets.getItem(0), presets.getOtherFamiliesHeader());
  EXPECT_TRUE(presets.isOtherFamily(1));
  set(kSerial, "line/ch1/volume", -20.0);
  set(kSerial, "line/ch1/eq/eqgain1", -7.0);
  ASSERT_TRUE(deviceAt(kSerial, -20.0, -7.0)) << readBackText();

  PresetView view(presets);
  ASSERT_TRUE(view.select(presets, "Club"));
  ASSERT_EQ(inspector->getInspectedComponent(), speaker());
  Alert::clearAnswers();
  Alert::pushAnswer(1);
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  EXPECT_NE(Alert::lastText().find(u"settings it does not hold"), std::u16string::npos);
  // A value set after the refused load reaches the device after anything
  // the load would have sent: once it is there, nothing else came.
  set(kSerial, "line/ch1/eq/eqgain2", 2.0);
  ASSERT_TRUE(loopUntil([&] { return std::fabs(numberAt(readBack(), "line/ch1/eq/eqgain2") - 2.0) < 0.01; },
                        kPlindorValueTimeout));
  EXPECT_TRUE(deviceAt(kSerial, -20.0, -7.0)) << readBackText() << "\nmirror: " << readBackText(true);
  EXPECT_NEAR(numberAt(speaker(), "line/ch1/volume"), -20.0, 0.01);

  // Answered yes, the preset's values reach the device.
  ASSERT_EQ(inspector->getInspectedComponent(), speaker());
  Alert::pushAnswer(0);
  EXPECT_TRUE(command(*inspector, "Load Preset"));
  EXPECT_TRUE(deviceAt(kSerial, -6.0, 4.5)) << readBackText() << "\nmirror: " << readBackText(true);
  Alert::clearAnswers();
}
