// Every value a real plindor serves means the same on the device and in the
// application's mirrored tree of each model, both ways and again after the
// device restarts.
//
// A second client, bare on the protocol records, stands for the device's
// side: it sets plain values through the device's own normalisation (the
// simulator's parameter classes, built in this process from the tables
// plindor serves) and reads back what the device sends. The application's
// side is the speaker list as the program runs it. For every parameter both
// serve, three plain values (the ends and the middle; every entry of a
// list) go out in one batch per round, then the round waits for all of
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bench/support/speakerlibraries.h"
#include "core/formatters/iformatter.h"
#include "core/text/utf8.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "protocol/protocolrecords.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/protocol/messageattributes.h"
#include "simulator/core/params/parameter.h"
#include "simulator/paramaccess.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;
using SimComponent = Core::Portable::Component;
using SimParameter = Core::Portable::Parameter;
using Core::Portable::ParamDescriptor;

namespace {

constexpr int kStartTimeout = 20000;  // ms; the sanitizers slow plindor's start
constexpr int kRoundTimeout = 10000;  // ms for one batch to arrive everywhere

struct Model {
  const char* name;
  const char* serial;
};

// The model names the test in the test list.
void PrintTo(const Model& model, std::ostream* out) { *out << model.name; }

/// The device's side: a client with no tree of its own that sends value
/// records and keeps every normalised value the device tells, by path.
class Probe : public ClientRootComponent, public IServerListener {
 public:
  Probe(NetworkManager& manager, const char* model)
      : ClientRootComponent(String(), &manager, &manager.getFileTransferManager()), model_(model) {}

  void applySyncData(::MessageAttributes* message) override {
    if (message) collect(*message, "");
    ++syncs;
  }
  void onValuePacket(const PacketHeader& record) override {
    if (record.code != kPacketVP && record.code != kPacketLP && record.code != kPacketRP) return;
    const auto* value = reinterpret_cast<const ParamValuePacket*>(&record);
    held[std::string(readText(value->path))] = value->value;
  }
  void send(const std::string& path, float position) {
    ParamValuePacket record{};
    record.header = {kPacketVP, sizeof record, 0, 0};
    writeText(record.path, path.c_str());
    record.value = position;
    getImplementation().sendRecord(record.header);
  }

  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (info.name && model_ == info.name) serverId = id;
  }
  void serverUnavailable(uint32_t id) override {
    if (id == serverId) serverId = 0;
  }
  void serverChanged(uint32_t) override {}

  std::map<std::string, float> held;
  uint32_t serverId = 0;
  int syncs = 0;

 private:
  void collect(const Attributes& structure, const std::string& prefix) {
    if (const Attributes* values = structure.getAttributes(CString("values")))
      for (int32_t i = 0; i < values->countAttributes(); ++i)
        if (values->at(i)->getValue().isNumeric())
          held[prefix + values->at(i)->getName().str()] = values->at(i)->getValue().asFloat();
    if (const Attributes* children = structure.getAttributes(CString("children")))
      for (int32_t i = 0; i < children->countAttributes(); ++i)
        if (auto* child = unknownCast<Attributes>(children->at(i)->getValue().asObject()))
          collect(*child, prefix + children->at(i)->getName().str() + "/");
  }
  std::string model_;
};

/// One parameter both sides serve, with the plain values it takes in turn.
struct Row {
  std::string path;
  SimParameter* device = nullptr;  // of the in-process tree: the device's own conversions
  std::vector<float> plains;
  bool list = false;
  bool number = false;  // an integer or a float
};

std::string orEmpty(const char* s) { return s ? s : ""; }

/// The device's plain value of a normalised position.
float plainOf(SimParameter* p, float position) {
  p->setNormalized(position, false);
  return p->getValue();
}

/// The device's normalised position of a plain value.
float positionOf(SimParameter* p, float plain) {
  p->setValue(plain, false);
  return p->getNormalized();
}

bool near(double app, double device, const SimParameter* p) {
  const double span = static_cast<double>(p->getMax()) - static_cast<double>(p->getMin());
  return std::fabs(app - device) <= 1e-3 * (std::fabs(device) + 1.0) + 1e-5 * span;
}

/// The Q text of a band of the given type, as the device's unit reads.
std::string qText(float q, const std::string& type) {
  String lower(type.c_str(), TextEncoding::UTF8);
  const bool shelf = lower.toLowercase().contains(String("shelf"));
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", shelf ? q * 23.157896 - 3.947369 : 2.0 * q);
  return text;
}

class DeviceValues : public ::testing::TestWithParam<Model> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(registerSpeakerLibraries());
    ASSERT_TRUE(SimulatorSetup::run());
  }

  void SetUp() override {
    portBase = freePortRange(44000, 300, 10);
    ASSERT_NE(portBase, 0);
    appNetwork = std::make_unique<NetworkManager>(zelTestSettings(portBase, 4, 4, 200));
    appNetwork->setReportFunction([](void*, const char*) {}, nullptr);
    app = makeObject<SpeakerNetworkManager>(appNetwork.get(), &appNetwork->getFileTransferManager());
  }
  void TearDown() override {
    dropProbe();
    app->stopDiscovery();
    app.reset();
    appNetwork.reset();
    RunLoop::instance().runPasses(2);
  }

  void startPlindor() {
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "4");
    plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    plindor->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    ASSERT_TRUE(plindor->start({GetParam().name}));
  }
  void stopPlindor() {
    int code = 0;
    ASSERT_TRUE(plindor->signal(SIGTERM));
    ASSERT_TRUE(plindor->wait(kStartTimeout, code));
    plindor.reset();
  }

  void makeProbe() {
    probeNetwork = std::make_unique<NetworkManager>(zelTestSettings(portBase, 4, 4, 200));
    probeNetwork->setReportFunction([](void*, const char*) {}, nullptr);
    probe = makeObject<Probe>(*probeNetwork, GetParam().name);
    ASSERT_EQ(probeNetwork->addServerListener(probe.get()), 0);
    ASSERT_EQ(probeNetwork->start(0), 0);
  }
  void dropProbe() {
    if (!probe) return;
    probe->unsubscribe(false);
    EXPECT_EQ(probeNetwork->removeServerListener(probe.get()), 0);
    probe.reset();
    probeNetwork->stop();
    probeNetwork.reset();
  }

  /// Runs the program's loop (and the probe's network) until done holds.
  bool until(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(
        [&] {
          if (probeNetwork) probeNetwork->pump();
          return done();
        },
        timeoutMs);
  }

  SpeakerRootComponent* appRoot() const {
    SpeakerNetworkItem* item = app->findItemBySpeakerId(String(GetParam().serial));
    return item ? item->getSpeakerRoot() : nullptr;
  }
  IParameter* appParam(const std::string& path) const {
    SpeakerNetworkItem* item = app->findItemBySpeakerId(String(GetParam().serial));
    SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
    return speaker ? speaker->findParameterByPath(CString(path.c_str())) : nullptr;
  }

  /// Both clients subscribed and holding the device's state.
  void connect(int appSyncsBefore) {
    app->startDiscovery();
    makeProbe();
    ASSERT_TRUE(until(
        [&] {
          if (probe->serverId != 0 && probe->getServerId() == 0) probe->subscribe(probe->serverId);
          SpeakerRootComponent* root = appRoot();
          return root && root->getSynchronizeCount() > appSyncsBefore && probe->syncs > 0;
        },
        kStartTimeout))
        << plindor->output();
  }

  /// The rows: every parameter plindor serves that a client may write and
  /// the application's tree holds in public. The others are listed.
  std::vector<Row> rowsOf(SimComponent* component) {
    std::vector<Row> rows;
    collectRows(component, rows);
    return rows;
  }
  void collectRows(SimComponent* component, std::vector<Row>& rows) {
    char path[256];
    component->getPath(path, sizeof path);
    const std::string prefix = path[0] ? std::string(path) + "/" : std::string();
    for (int i = 0; i < component->getParameters().count(); ++i) {
      SimParameter* p = component->getParameters().at(i);
      const int type = p->getType();
      if (p->isPrivate() || p->isReadOnly() || !p->isEnabled() || type == ParamDescriptor::kString ||
          type == ParamDescriptor::kColor || p == simulated.getMeterParam())
        continue;
      Row row{prefix + p->getName(),
              p,
              {},
              type == ParamDescriptor::kList,
              type == ParamDescriptor::kInteger || type == ParamDescriptor::kFloat};
      IParameter* mirrored = appParam(row.path);
      if (!mirrored || !mirrored->hasFlag(ParamFlags::kPublic)) {
        notMirrored.push_back(row.path);
        continue;
      }
      if (row.list)
        for (int e = 0; e < ParamAccess::entryCount(p); ++e) row.plains.push_back(float(e));
      else if (type == ParamDescriptor::kToggle)
        row.plains = {0.f, 1.f, 0.f};
      else if (type == ParamDescriptor::kInteger)
        row.plains = {p->getMin(), std::round((p->getMin() + p->getMax()) / 2), p->getMax()};
      else
        row.plains = {p->getMin(), (p->getMin() + p->getMax()) / 2, p->getMax()};
      rows.push_back(row);
    }
    for (int i = 0; i < component->countChildren(); ++i) collectRows(component->getChild(i), rows);
  }

  /// What the application shows against what the device holds, for row at
  /// plain; empty when they agree.
  std::string appDiffers(const Row& row, float plain) {
    IParameter* p = appParam(row.path);
    if (!p) return "gone from the tree";
    Variant value;
    p->getValue(value);
    String shown;
    p->toString(shown);
    if (!near(value.asDouble(), plain, row.device)) return "holds " + std::to_string(value.asDouble());
    if (row.list) {
      const std::string entry = ParamAccess::entry(row.device, int(plain));
      if (toUtf8(shown) != entry) return "shows \"" + toUtf8(shown) + "\" for \"" + entry + "\"";
    }
    // A number is shown in the unit the device names (a band's Q in its
    // type's own unit).
    const std::string unit = orEmpty(ParamAccess::unitName(row.device));
    const IFormatter* formatter = p->getFormatter();
    const std::string shownIn = formatter ? orEmpty(formatter->getName()) : std::string();
    if (row.number && !unit.empty() && shownIn != unit && !(unit == "eqq" && shownIn == "eqq.speaker"))
      return "shows \"" + toUtf8(shown) + "\" in \"" + shownIn + "\", not in \"" + unit + "\"";
    return {};
  }

  /// The Q text of every band against the band's type on the device:
  /// "path: shown, expected" for each that differs.
  std::vector<std::string> qTextsDiffering(const std::vector<Row>& rows, const std::map<std::string, float>& plains) {
    std::vector<std::string> differing;
    for (const Row& row : rows) {
      const size_t at = row.path.rfind("/eqq");
      if (at == std::string::npos) continue;
      const std::string typePath = row.path.substr(0, at) + "/eqtype" + row.path.substr(at + 4);
      if (!plains.count(typePath)) continue;
      IParameter* q = appParam(row.path);
      if (!q) continue;
      String shown;
      q->toString(shown);
      const std::string typeText = ParamAccess::entry(rowAt(rows, typePath).device, int(plains.at(typePath)));
      const std::string expected = qText(plains.at(row.path), typeText);
      if (toUtf8(shown) != expected)
        differing.push_back(row.path + " of a " + typeText + " shows " + toUtf8(shown) + " for " + expected);
    }
    return differing;
  }
  static const Row& rowAt(const std::vector<Row>& rows, const std::string& path) {
    return *std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.path == path; });
  }

  /// The application's tree shows what the device holds now, as its state
  /// told both clients.
  void appShowsTheDevicesState(const std::vector<Row>& rows, const char* when) {
    std::map<std::string, float> expected;
    for (const Row& row : rows) {
      ASSERT_TRUE(probe->held.count(row.path)) << row.path;
      expected[row.path] = plainOf(row.device, probe->held[row.path]);
    }
    appShows(rows, expected, std::string(when) + ", the device's state");
  }

  /// Round r of the device's side: the probe sets every row's r-th value,
  /// and the application's tree shows all of them.
  void deviceSets(const std::vector<Row>& rows, size_t r, const char* when) {
    std::map<std::string, float> expected;
    for (const Row& row : rows) {
      const float plain = row.plains[r % row.plains.size()];
      const float position = positionOf(row.device, plain);
      expected[row.path] = plainOf(row.device, position);
      probe->send(row.path, position);
    }
    appShows(rows, expected, std::string(when) + ", round " + std::to_string(r));
  }

  /// Waits until the application's tree holds expected (plain values by
  /// path) with the matching texts; each row that does not is a failure.
  void appShows(const std::vector<Row>& rows, std::map<std::string, float>& expected, const std::string& when) {
    const bool arrived = until(
        [&] {
          for (const Row& row : rows)
            if (!appDiffers(row, expected[row.path]).empty()) return false;
          return qTextsDiffering(rows, expected).empty();
        },
        kRoundTimeout);
    if (arrived) return;
    for (const Row& row : rows)
      if (std::string d = appDiffers(row, expected[row.path]); !d.empty())
        ADD_FAILURE() << row.path << ": the device holds " << expected[row.path] << ", the app " << d << " (" << when
                      << ")";
    for (const std::string& d : qTextsDiffering(rows, expected)) ADD_FAILURE() << d << " (" << when << ")";
  }

  /// Round r of the application's side: the program sets every row's r-th
  /// value in its tree, and the device holds all of them.
  void appSets(const std::vector<Row>& rows, size_t r, const char* when) {
    std::map<std::string, float> expected;
    for (const Row& row : rows) {
      expected[row.path] = row.plains[(r + 1) % row.plains.size()];
      appParam(row.path)->setValue(Variant(double(expected[row.path])), true);
    }
    auto deviceHolds = [&](const Row& row) {
      auto found = probe->held.find(row.path);
      return found != probe->held.end() && near(plainOf(row.device, found->second), expected[row.path], row.device);
    };
    const bool arrived = until(
        [&] {
          for (const Row& row : rows)
            if (!deviceHolds(row)) return false;
          return true;
        },
        kRoundTimeout);
    if (!arrived)
      for (const Row& row : rows)
        if (!deviceHolds(row))
          ADD_FAILURE() << row.path << ": the app set " << expected[row.path] << ", the device holds "
                        << (probe->held.count(row.path) ? plainOf(row.device, probe->held[row.path]) : NAN) << " ("
                        << when << ", round " << r << ")";
  }

  void checkBothWays(const char* when) {
    const std::vector<Row> rows = rowsOf(&simulated);
    ASSERT_GT(rows.size(), 20u);
    size_t rounds = 0;
    for (const Row& row : rows) rounds = std::max(rounds, row.plains.size());
    std::printf("%s, %s: %zu parameters in %zu rounds each way\n", GetParam().name, when, rows.size(), rounds);
    appShowsTheDevicesState(rows, when);
    for (size_t r = 0; r < rounds; ++r) deviceSets(rows, r, when);
    for (size_t r = 0; r < rounds; ++r) appSets(rows, r, when);
  }

  TestHome home{"dovrin-device-values"};
  uint16_t portBase = 0;
  std::unique_ptr<PlindorProcess> plindor;
  std::unique_ptr<NetworkManager> appNetwork, probeNetwork;
  ObjectReference<SpeakerNetworkManager> app;
  ObjectReference<Probe> probe;
  Korvalis::Vemla::SpeakerComponent simulated;  // the tables plindor serves
  std::vector<std::string> notMirrored;
};

}  // namespace

TEST_P(DeviceValues, MeanTheSameInTheAppAndOnTheDeviceBothWaysAndAfterARestart) {
  ASSERT_TRUE(simulated.built());
  startPlindor();
  connect(0);
  checkBothWays("first start");
  for (const std::string& path : notMirrored) std::printf("not in the app's tree: %s\n", path.c_str());

  // The restarted device is a new item with a fresh tree of the model.
  dropProbe();
  stopPlindor();
  ASSERT_TRUE(until([&] { return appRoot() == nullptr; }, kStartTimeout));
  startPlindor();
  connect(0);
  notMirrored.clear();
  checkBothWays("after a restart");
}

INSTANTIATE_TEST_SUITE_P(Models, DeviceValues,
                         ::testing::Values(Model{"QV410", "123456789"}, Model{"QV470", "987654321"},
                                           Model{"QV490", "555555555"}, Model{"QV460S", "666666666"},
                                           Model{"KR7", "444444444"}),
                         [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });
