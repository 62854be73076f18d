// Resets and partial stored settings against a real plindor of every
// model, whose lists and ranges differ from the shipped model's (one band
// type list of four entries, its own Q range and defaults). A second client
// reads what each device holds.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "persistence/urls/url.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakerposition.h"
#include "rooms/presets/presetcontentfilter.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/eqbandkind.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/plindortesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

struct Model {
  const char* name;
  const char* serial;
};
constexpr Model kModels[] = {
    {"QV410", "123456789"},  {"QV470", "987654321"}, {"QV490", "555555555"},
    {"QV460S", "666666666"}, {"KR7", "444444444"},
};

constexpr const char* kNotchGain = "line/ch1/notch/notchgain1";

std::string bandPath(const char* what, int band) { return "line/ch1/eq/" + std::string(what) + std::to_string(band); }

std::string textAt(SpeakerComponent* speaker, const std::string& path) {
  String text;
  IParameter* p = speaker ? speaker->findParameterByPath(CString(path.c_str())) : nullptr;
  if (!p) return "<none>";
  p->toString(text);
  return toUtf8(text);
}

double defaultAt(SpeakerComponent* speaker, const std::string& path) {
  Variant v;
  IParameter* p = speaker ? speaker->findParameterByPath(CString(path.c_str())) : nullptr;
  if (!p) return -1000.0;
  p->getDefault(v);
  return v.asDouble();
}

/// How many EQ bands speaker has.
int bandsOf(SpeakerComponent* speaker) {
  int n = 0;
  while (speaker && speaker->findParameterByPath(CString(bandPath("eqtype", n + 1).c_str()))) ++n;
  return n;
}

/// True when list has an entry of kind.
bool listsKind(IParameter* list, EqBandKind::Kind kind) {
  Variant min, max;
  if (!list || kind == EqBandKind::kUnknown) return false;
  list->getMin(min);
  list->getMax(max);
  for (int64_t v = min.asInt64(); v <= max.asInt64(); ++v) {
    String entry;
    list->valueToString(entry, Variant(v));
    if (EqBandKind::ofText(entry) == kind) return true;
  }
  return false;
}

/// Lets go of the position's speaker when the test ends, however it ends.
struct LetGo {
  SpeakerPosition* position;
  ~LetGo() { position->setSpeaker(nullptr, false); }
};

class DeviceDefaultsPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
    portBase = freePortRange(49000, 300, 8);
    ASSERT_NE(portBase, 0);
    network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
    readerNetwork = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
    for (const Model& m : kModels) plindors.push_back(startPlindor(home.path() + "/" + m.name, m.name, portBase));
    manager = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    manager->startDiscovery();
    reader = makeObject<SpeakerNetworkManager>(readerNetwork.get(), &readerNetwork->getFileTransferManager());
    reader->startDiscovery();
    ASSERT_TRUE(loopUntil(
        [&] {
          for (const Model& m : kModels)
            if (!synchronized(manager.get(), m.serial) || !synchronized(reader.get(), m.serial)) return false;
          return true;
        },
        kPlindorStartTimeout));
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
  bool loopUntil(const std::function<bool()>& done, int timeoutMs = kPlindorValueTimeout) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  static bool synchronized(SpeakerNetworkManager* list, const char* serial) {
    SpeakerNetworkItem* it = list->findItemBySpeakerId(String(serial));
    return it && it->getSpeakerComponent() && it->getSpeakerRoot()->isLinkOpen() &&
           it->getSpeakerRoot()->holdsDeviceState() && !it->getSpeakerRoot()->isSynchronizing();
  }
  SpeakerNetworkItem* item(const Model& m) const { return manager->findItemBySpeakerId(String(m.serial)); }
  SpeakerComponent* mirror(const Model& m) const { return item(m)->getSpeakerComponent(); }
  SpeakerComponent* readBack(const Model& m) const {
    SpeakerNetworkItem* it = reader->findItemBySpeakerId(String(m.serial));
    return it ? it->getSpeakerComponent() : nullptr;
  }
  /// Sets the value at path of m's mirror, with update; false without
  /// such a parameter.
  bool set(const Model& m, const std::string& path, double value) {
    IParameter* p = mirror(m)->findParameterByPath(CString(path.c_str()));
    if (!p) return false;
    p->setValue(Variant(value), true);
    return true;
  }
  /// Sets band's type to the device's entry of text's kind; false when it
  /// has none.
  bool setType(const Model& m, int band, const char* text) {
    IParameter* p = mirror(m)->findParameterByPath(CString(bandPath("eqtype", band).c_str()));
    const int32_t entry = EqBandKind::findEntry(p, String(text));
    if (entry < 0) return false;
    p->setValue(Variant(int64_t{entry}), true);
    return true;
  }
  /// Sets the delay and waits until the second client reads it: whatever
  /// this process sent m's device before has been applied there by then.
  bool settled(const Model& m, double delay) {
    return set(m, "line/ch1/delay", delay) &&
           loopUntil([&] { return std::fabs(numberAt(readBack(m), "line/ch1/delay") - delay) < 0.05; });
  }
  /// Band types, Q and digital input as the second client reads them.
  std::string heldText(const Model& m) const {
    std::string out;
    for (int band = 1; band <= bandsOf(readBack(m)); ++band)
      out += textAt(readBack(m), bandPath("eqtype", band)) + " q" + textAt(readBack(m), bandPath("eqq", band)) + "; ";
    return out + "digitalin " + textAt(readBack(m), "digitalin");
  }
  /// The kind each band type of the shipped model means by default.
  std::vector<EqBandKind::Kind> modelDefaultKinds(const Model& m) {
    auto model = makeObject<SpeakerRootComponent>(String(m.name), network.get(), &network->getFileTransferManager());
    std::vector<EqBandKind::Kind> kinds;
    for (int band = 1; band <= bandsOf(model->getSpeaker()); ++band) {
      IParameter* type = model->getSpeaker()->findParameterByPath(CString(bandPath("eqtype", band).c_str()));
      Variant def;
      type->getDefault(def);
      String text;
      type->valueToString(text, def);
      kinds.push_back(EqBandKind::ofText(text));
    }
    return kinds;
  }

  TestHome home{"dovrin-defaults-e2e"};
  uint16_t portBase = 0;
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  std::unique_ptr<NetworkManager> network;
  std::unique_ptr<NetworkManager> readerNetwork;
  ObjectReference<SpeakerNetworkManager> manager, reader;
  ObjectReference<SpeakerInspector> inspector;
};

}  // namespace

TEST_F(DeviceDefaultsPlindor, ResetEqAndResetNotchGiveEveryModelsDeviceItsOwnDefaults) {
  inspector = makeObject<SpeakerInspector>();
  inspector->followNetwork(manager.get());
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    const std::vector<EqBandKind::Kind> meant = modelDefaultKinds(m);
    const int bands = bandsOf(mirror(m));
    ASSERT_GT(bands, 0);
    ASSERT_EQ(int(meant.size()), bands);
    // Every band away from what a reset gives: another kind, a gain, a Q.
    std::vector<std::string> away;
    for (int band = 1; band <= bands; ++band) {
      const char* other = meant[size_t(band - 1)] == EqBandKind::kHighShelf ? "Low Shelf" : "Hi Shelf";
      ASSERT_TRUE(setType(m, band, other)) << band;
      away.push_back(textAt(mirror(m), bandPath("eqtype", band)));
      ASSERT_TRUE(set(m, bandPath("eqgain", band), 5.0));
      ASSERT_TRUE(set(m, bandPath("eqq", band), 1.1));
    }
    const bool notch = set(m, kNotchGain, -12.0);
    ASSERT_TRUE(loopUntil([&] {
      return textAt(readBack(m), bandPath("eqtype", bands)) == away.back() &&
             (!notch || std::fabs(numberAt(readBack(m), kNotchGain) + 12.0) < 0.05);
    })) << heldText(m);

    item(m)->setSelected(true, true);
    ASSERT_TRUE(loopUntil([&] { return inspector->getInspectedComponent() == mirror(m); }));
    CommandMsg resetEq{CString("File"), CString("Reset EQ"), nullptr, false};
    CommandMsg resetNotch{CString("File"), CString("Reset Notch"), nullptr, false};
    ASSERT_TRUE(inspector->interpretCommand(resetEq));
    ASSERT_TRUE(inspector->interpretCommand(resetNotch));
    ASSERT_TRUE(settled(m, 3.5));

    // Each band is the device's type of the kind the model's default means
    // (a KR7's "Bell" is the device's "Parametric", never its first entry
    // "Hi Pass"); a band whose device lacks that kind stays as it was.
    SpeakerComponent* device = readBack(m);
    for (int band = 1; band <= bands; ++band) {
      const std::string type = textAt(device, bandPath("eqtype", band));
      const EqBandKind::Kind kind = meant[size_t(band - 1)];
      const bool deviceHasKind =
          listsKind(device->findParameterByPath(CString(bandPath("eqtype", band).c_str())), kind);
      if (deviceHasKind) {
        EXPECT_EQ(EqBandKind::ofText(String(type.c_str())), kind) << "band " << band << ": " << type;
      } else {
        EXPECT_EQ(type, away[size_t(band - 1)]) << "band " << band;
      }
      EXPECT_NEAR(numberAt(device, bandPath("eqgain", band).c_str()), defaultAt(device, bandPath("eqgain", band)), 0.05)
          << "band " << band;
      EXPECT_NEAR(numberAt(device, bandPath("eqq", band).c_str()), defaultAt(device, bandPath("eqq", band)), 0.01)
          << "band " << band;
    }
    if (notch) {
      EXPECT_NEAR(numberAt(device, kNotchGain), defaultAt(device, kNotchGain), 0.05);
    }
  }
}

TEST_F(DeviceDefaultsPlindor, APresetOrVenuePositionLackingValuesLeavesTheDevicesOwn) {
  auto presets = makeObject<PresetListModel>();
  presets->setup(String("spk"), Url(), makeObject<PresetContentFilter>().get());
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    // Types that no default of the model or device means, Q and the
    // digital input as the device has them.
    ASSERT_TRUE(setType(m, 2, "Low Shelf"));
    ASSERT_TRUE(setType(m, bandsOf(mirror(m)), "Hi Shelf"));
    ASSERT_TRUE(settled(m, 1.5));
    const std::string held = heldText(m);

    // A preset without band types (or anything but a volume and a gain).
    const std::string preset = R"({"line": {"ch1": {"volume": -3, "eq": {"eqgain1": 2}}}})";
    ASSERT_TRUE(presets->applyPreset(*mirror(m), preset.data(), preset.size()));
    ASSERT_TRUE(settled(m, 2.5));
    EXPECT_NEAR(numberAt(readBack(m), "line/ch1/volume"), -3.0, 0.05);
    EXPECT_NEAR(numberAt(readBack(m), "line/ch1/eq/eqgain1"), 2.0, 0.05);
    EXPECT_EQ(heldText(m), held);

    // A venue position holding only the solo switch.
    auto stored = makeObject<Attributes>();
    stored->setString("speakerID", String(m.serial));
    auto settings = makeObject<Attributes>();
    settings->setInt("solo", 0);
    stored->setObject(CString("speaker"), settings.get(), IAttributeList::kShare);
    auto position = makeObject<SpeakerPosition>();
    ASSERT_TRUE(position->load(Storage(*stored)));
    position->setSpeaker(item(m), true);
    const LetGo letGo{position.get()};
    ASSERT_TRUE(settled(m, 4.5));
    EXPECT_EQ(heldText(m), held);
  }
}
