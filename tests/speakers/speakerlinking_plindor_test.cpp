// Speaker linking and settings copies against real plindor processes on
// discovery ports of their own: two KR7 speakers (one family) and a QV410.
// What each plindor holds is read back through a second client.
//
// plindor has no "ctrl_id": the link id lives in the application's tree
// only, so a master that comes back gets its link id written into its new
// tree here, as a device that keeps it would send it.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <string>

#include "params/components/commandmsg.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/clipboard.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/client/clipboarditem.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/components/speakersettingsfilter.h"
#include "speakers/linking/speakerlinkhandler.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/speakers/linktesting.h"
#include "tests/speakers/speakertesting.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr int kStartTimeout = 15000;  // ms; the sanitizers slow plindor's start
constexpr int kValueTimeout = 5000;
constexpr const char* kMaster = "KR7-A";
constexpr const char* kSlave = "KR7-B";
constexpr const char* kOther = "123456789";  // QV410

/// One client process's view: its own network library and speaker list.
struct Client {
  explicit Client(uint16_t portBase) {
    network = std::make_unique<NetworkManager>(speakerClientSettings(portBase));
    list = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    list->startDiscovery();
  }
  ~Client() {
    list->stopDiscovery();
    list.reset();
    pumpSignals();
  }
  SpeakerComponent* speaker(const char* serial) const {
    SpeakerNetworkItem* item = list->findItemBySpeakerId(String(serial));
    return item ? item->getSpeakerComponent() : nullptr;
  }
  double number(const char* serial, const char* path) const {
    SpeakerComponent* s = speaker(serial);
    IParameter* p = s ? s->findParameterByPath(CString(path)) : nullptr;
    return p ? valueOf(p) : NAN;
  }
  /// The device sends its whole state before its subscription reply, and
  /// meters only after it: a meter packet means the tree holds the state.
  bool synchronized(const char* serial) const {
    SpeakerComponent* s = speaker(serial);
    return s && s->getMeters().getAcceptedPackets() > 0;
  }

  std::unique_ptr<NetworkManager> network;
  ObjectReference<SpeakerNetworkManager> list;
};

bool runCommand(SpeakerComponent& speaker, const char* name) {
  CommandMsg command;
  command.category = CString("Speaker");
  command.name = CString(name);
  return speaker.interpretCommand(command);
}

class LinkingPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    portBase = freePortRange(47000, 300, 10);
    ASSERT_NE(portBase, 0);
  }
  void TearDown() override {
    SpeakerLinkManager::instance()->setSpeakerList(SpeakerNetworkManager::instance());
    clearLinks();
  }

  /// A plindor of model with serial (empty: the model's own) in the data
  /// folder named folder.
  std::unique_ptr<PlindorProcess> startPlindor(const char* model, const char* serial, const std::string& folder) {
    auto p = std::make_unique<PlindorProcess>(home.path() + "/" + folder);
    p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    p->setEnvironment("ZELNET_PORT_COUNT", "6");
    p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    if (*serial) p->setEnvironment("PLINDOR_SERIAL", serial);
    EXPECT_TRUE(p->start({model}));
    return p;
  }
  static bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  // Values travel as normalised single-precision positions.
  static bool near(double a, double b) { return std::fabs(a - b) < 0.01; }

  TestHome home{"dovrin-linking-e2e"};
  uint16_t portBase = 0;
};

}  // namespace

TEST_F(LinkingPlindor, AMastersChangesReachItsSlaveOnTheDeviceAndAReturningMasterWins) {
  auto master = startPlindor("KR7", kMaster, "master");
  auto slave = startPlindor("KR7", kSlave, "slave");
  auto other = startPlindor("QV410", "", "qv");
  Client app(portBase);
  Client reader(portBase);
  SpeakerLinkManager* links = SpeakerLinkManager::instance();
  links->setSpeakerList(app.list.get());
  ASSERT_TRUE(loopUntil(
      [&] {
        return app.synchronized(kMaster) && app.synchronized(kSlave) && app.synchronized(kOther) &&
               reader.synchronized(kMaster) && reader.synchronized(kSlave) && reader.synchronized(kOther);
      },
      kStartTimeout))
      << master->output() << slave->output() << other->output();

  // Link them: the slave chosen, the master adds it.
  ASSERT_TRUE(runCommand(*app.speaker(kSlave), "Select Slave"));
  ASSERT_TRUE(runCommand(*app.speaker(kMaster), "Add Slave"));
  pumpSignals();
  SpeakerLinkHandler* handler = links->findHandler(app.speaker(kSlave));
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->countMembers(), 2);
  EXPECT_EQ(handler->findMaster(), app.speaker(kMaster));
  EXPECT_FALSE(app.list->findItemBySpeakerId(String(kSlave))->isListable());
  EXPECT_TRUE(app.list->findItemBySpeakerId(String(kMaster))->isListable());

  // A linkable change on the master: the slave's plindor holds it; the
  // unlinked speaker's does not.
  const double otherDelay = reader.number(kOther, "line/ch1/delay");
  setNumberAt(*app.speaker(kMaster), "line/ch1/delay", 123.5);
  EXPECT_TRUE(loopUntil([&] { return near(reader.number(kSlave, "line/ch1/delay"), 123.5); }, kValueTimeout))
      << reader.number(kSlave, "line/ch1/delay");
  // The master's record travels on its own connection: it may arrive after the slave's.
  EXPECT_TRUE(loopUntil([&] { return near(reader.number(kMaster, "line/ch1/delay"), 123.5); }, kValueTimeout))
      << reader.number(kMaster, "line/ch1/delay");

  // A change on the slave stays there. What the app would pass on to the
  // master or the other speaker goes out before a later value of its own to
  // each, and each device answers in the order it was told: once the reader
  // holds the later values, anything passed on would have arrived.
  setNumberAt(*app.speaker(kSlave), "line/ch1/delay", 10.0);
  EXPECT_TRUE(loopUntil([&] { return near(reader.number(kSlave, "line/ch1/delay"), 10.0); }, kValueTimeout));
  setNumberAt(*app.speaker(kMaster), "line/ch1/volume", -4.0);
  setNumberAt(*app.speaker(kOther), "line/ch1/volume", -5.0);
  EXPECT_TRUE(loopUntil(
      [&] {
        return near(reader.number(kMaster, "line/ch1/volume"), -4.0) &&
               near(reader.number(kOther, "line/ch1/volume"), -5.0);
      },
      kValueTimeout))
      << reader.number(kMaster, "line/ch1/volume") << " " << reader.number(kOther, "line/ch1/volume");
  EXPECT_TRUE(near(reader.number(kMaster, "line/ch1/delay"), 123.5));
  EXPECT_TRUE(near(reader.number(kOther, "line/ch1/delay"), otherDelay));

  // The master leaves: the slave stays grouped, listed, an orphan.
  ASSERT_TRUE(master->signal(SIGKILL));
  int code = 0;
  ASSERT_TRUE(master->wait(5000, code));
  ASSERT_TRUE(loopUntil([&] { return app.speaker(kMaster) == nullptr; }, kValueTimeout));
  handler = links->findHandler(app.speaker(kSlave));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->countMembers(), 1);
  EXPECT_EQ(handler->findMaster(), nullptr);
  EXPECT_TRUE(app.list->findItemBySpeakerId(String(kSlave))->isListable());
  Variant orphan;
  ASSERT_TRUE(app.speaker(kSlave)->getProperty(orphan, CString("orphanedSlave")));
  EXPECT_TRUE(orphan.asBool());

  // It comes back as a new item; once its link id arrives it leads again
  // and its values overwrite the slave's.
  master = startPlindor("KR7", kMaster, "master");
  ASSERT_TRUE(loopUntil([&] { return app.synchronized(kMaster) && reader.synchronized(kMaster); }, kStartTimeout))
      << master->output();
  const double masterDelay = app.number(kMaster, "line/ch1/delay");
  ASSERT_FALSE(near(masterDelay, 10.0));
  setControlIdFromDevice(*app.speaker(kMaster), kMaster);
  EXPECT_EQ(handler->findMaster(), app.speaker(kMaster));
  EXPECT_EQ(handler->getSpeaker(0), app.speaker(kMaster));
  EXPECT_TRUE(loopUntil([&] { return near(reader.number(kSlave, "line/ch1/delay"), masterDelay); }, kValueTimeout))
      << reader.number(kSlave, "line/ch1/delay") << " vs " << masterDelay;
  EXPECT_FALSE(app.list->findItemBySpeakerId(String(kSlave))->isListable());
}

TEST_F(LinkingPlindor, SettingsCopiedFromOneSpeakerArePastedOntoAnotherAndKeptByIt) {
  auto source = startPlindor("KR7", kMaster, "source");
  auto target = startPlindor("KR7", kSlave, "target");
  {
    Client app(portBase);
    ASSERT_TRUE(loopUntil([&] { return app.synchronized(kMaster) && app.synchronized(kSlave); }, kStartTimeout))
        << source->output() << target->output();
    setNumberAt(*app.speaker(kMaster), "line/ch1/delay", 42.5);
    setNumberAt(*app.speaker(kMaster), "line/ch1/volume", -20.0);
    paramAt(*app.speaker(kSlave), "nickname")->fromString(String("Target"), true);

    // Copied to the clipboard as text, pasted from its text.
    auto copy = makeObject<ClipboardItem>();
    copy->setFilter(makeObject<SpeakerSettingsFilter>()->asUnknown());
    ASSERT_TRUE(copy->copyFromComponent(*app.speaker(kMaster)));
    MemoryStreamObject& copied = copy->getTextBuffer();
    const String copiedText(std::string(static_cast<const char*>(copied.getData()), copied.getLength()).c_str(),
                            TextEncoding::UTF8);
    Clipboard::instance().setText(std::u16string(copiedText.data(), copiedText.length()));

    auto paste = makeObject<ClipboardItem>();
    paste->setFilter(makeObject<SpeakerSettingsFilter>()->asUnknown());
    const std::u16string& clip = Clipboard::instance().getText();
    std::string json(clip.size() * 3 + 1, '\0');
    json.resize(static_cast<size_t>(
        String(clip.c_str()).toCString(TextEncoding::UTF8, json.data(), static_cast<int32_t>(json.size()))));
    paste->getTextBuffer().write(json.data(), static_cast<int32_t>(json.size()));
    ASSERT_TRUE(paste->pasteToComponent(*app.speaker(kSlave)));
    Client reader(portBase);
    ASSERT_TRUE(loopUntil(
        [&] {
          return reader.synchronized(kSlave) && near(reader.number(kSlave, "line/ch1/delay"), 42.5) &&
                 std::fabs(reader.number(kSlave, "line/ch1/volume") + 20.0) < 0.05;
        },
        kStartTimeout));
    EXPECT_EQ(textOf(paramAt(*reader.speaker(kSlave), "nickname")), "Target");
  }
  // After its save: stopped and started again, it still holds them.
  ASSERT_TRUE(target->signal(SIGTERM));
  int code = 0;
  ASSERT_TRUE(target->wait(10000, code));
  EXPECT_EQ(code, 0) << target->output();
  target = startPlindor("KR7", kSlave, "target");
  Client again(portBase);
  ASSERT_TRUE(loopUntil([&] { return again.synchronized(kSlave); }, kStartTimeout)) << target->output();
  EXPECT_TRUE(near(again.number(kSlave, "line/ch1/delay"), 42.5));
  EXPECT_NEAR(again.number(kSlave, "line/ch1/volume"), -20.0, 0.05);
}
