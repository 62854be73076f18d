// Firmware updates against real plindor processes, found and subscribed as
// the application does, while the run loop turns: a package's three files
// land byte for byte in two speakers' file stores and the device is started
// afterwards; a package whose image does not match its checksum sends
// nothing; a cancelled upload leaves no image under its final name; a
// speaker lost in the middle of an upload to two fails alone; a started
// update that the speaker never reports on can be cancelled, and is given
// up after the bounded wait when it is not.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/files/filerequestoperation.h"
#include "remote/files/filetransfertask.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/speakers/firmwaretesting.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/pumpuntilquiet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTimeout = 20000;  // ms; the sanitizers slow both sides
constexpr int kSpeakers = 2;
/// The file store of a simulated "KR7" below its data folder.
constexpr const char* kStore = "/Korvalis/Vemla/Files/444444444";

std::string randomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Regular files below folder, temporary ones included.
std::vector<std::string> filesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) out.push_back(it->path().string().substr(folder.size()));  // may go meanwhile
  return out;
}

class FirmwarePlindor : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    startInspector();
    ASSERT_TRUE(FirmwareUpdateComponent::addFactory());
    const uint16_t base = freePortRange(47000, 300, 10);
    ASSERT_NE(base, 0);
    network = std::make_unique<Korvalis::ZEL::NetworkManager>(zelTestSettings(base, 6, 4, 0));
    for (int i = 0; i < kSpeakers; ++i) {
      auto plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor" + std::to_string(i));
      plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(base));
      plindor->setEnvironment("ZELNET_PORT_COUNT", "6");
      plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
      ASSERT_TRUE(plindor->start({"KR7"}));
      plindors.push_back(std::move(plindor));
    }
    speakers = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    speakers->startDiscovery();
    // A speaker is subscribed before its item is built and listed.
    ASSERT_TRUE(loopUntil([&] {
      if (speakers->countSpeakerItems() < kSpeakers) return false;
      for (const auto& p : plindors)
        if (p->output().find("attached to server") == std::string::npos) return false;
      return true;
    })) << plindors[0]->output();
    for (int32_t i = 0; i < speakers->countSpeakerItems(); ++i) {
      SpeakerComponent* speaker = speakers->getSpeakerItem(i)->getSpeakerComponent();
      Component* child = speaker ? speaker->findChildComponent(String("firmwareupdate")) : nullptr;
      ASSERT_TRUE(child && child->canCast(&FirmwareUpdateComponent::kClassInfo));
      updates.push_back(static_cast<FirmwareUpdateComponent*>(child));
      stores.push_back(home.path() + "/plindor" + std::to_string(storeOf(*speakers->getSpeakerItem(i))) + kStore);
    }
    ASSERT_EQ(updates.size(), size_t(kSpeakers));
  }
  void TearDown() override {
    updates.clear();
    if (speakers) speakers->stopDiscovery();
    speakers.reset();
    pumpUntilQuiet(SignalHandler::instance());
    FirmwareTest::TearDown();
  }
  /// Which plindor serves item: the one whose process announced its server id.
  int storeOf(SpeakerNetworkItem& item) {
    const std::string id = " server " + std::to_string(item.getSpeakerRoot()->getServerId());
    for (int i = 0; i < kSpeakers; ++i)
      if (plindors[size_t(i)]->output().find(id) != std::string::npos) return i;
    return -1;
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs = kTimeout) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  static int state(FirmwareUpdateComponent* u) {
    Variant v;
    return u->getParams().findParameterByTag(FirmwareUpdateComponent::kUpdateState)->getValue(v).asInt();
  }
  static std::string title(FirmwareUpdateComponent* u) {
    Variant v;
    return toUtf8(u->getParams().findParameterByTag(FirmwareUpdateComponent::kTitle)->getValue(v).asString());
  }
  static void execute(FirmwareUpdateComponent* u) {
    u->getParams().findParameterByTag(FirmwareUpdateComponent::kExecute)->setValue(Variant(int32_t(1)), true);
  }

  std::unique_ptr<Korvalis::ZEL::NetworkManager> network;
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  ObjectReference<SpeakerNetworkManager> speakers;
  std::vector<FirmwareUpdateComponent*> updates;  // lent: the speakers' trees own them
  std::vector<std::string> stores;
};

}  // namespace

TEST_F(FirmwarePlindor, APackageGoesWholeToTwoSpeakersAndADamagedOneNotAtAll) {
  const std::string image = randomBytes(3 * 1024 * 1024 + 5, 1);
  const std::string script = "#!/bin/sh\nflash DFU/upgrade.bin\n";
  writePackage("3.0.1", image, checksumOf(image), script);
  writePackage("damaged", image, checksumOf(image + "?"), script);

  ASSERT_TRUE(selectPackage("damaged"));
  for (FirmwareUpdateComponent* u : updates) execute(u);
  for (FirmwareUpdateComponent* u : updates) {
    EXPECT_TRUE(loopUntil([&] { return !u->isBusy(); }));
    EXPECT_EQ(state(u), FirmwareUpdateComponent::kComplete);
    EXPECT_EQ(title(u), "DFU package is damaged: its image does not match its checksum!");
  }
  for (const std::string& store : stores) EXPECT_TRUE(filesBelow(store).empty()) << store;

  ASSERT_TRUE(selectPackage("3.0.1"));
  for (FirmwareUpdateComponent* u : updates) execute(u);
  for (FirmwareUpdateComponent* u : updates) {
    EXPECT_TRUE(loopUntil([&] { return !u->isBusy(); })) << plindors[0]->output();
    EXPECT_EQ(state(u), FirmwareUpdateComponent::kUpdateInProgress) << title(u);
  }
  for (const std::string& store : stores) {
    EXPECT_EQ(readAll(store + "/fw-local-upgrade.sh"), script) << store;
    EXPECT_EQ(readAll(store + "/fw-local-upgrade.md5"), checksumOf(image)) << store;
    EXPECT_TRUE(readAll(store + "/DFU/upgrade.bin") == image) << store;
    EXPECT_EQ(filesBelow(store).size(), 3u) << store;
  }
}

TEST_F(FirmwarePlindor, ACancelledUploadLeavesNoImageUnderItsName) {
  const std::string image = randomBytes(24 * 1024 * 1024, 2);
  writePackage("big", image, checksumOf(image));
  ASSERT_TRUE(selectPackage("big"));
  FirmwareUpdateComponent* u = updates[0];
  execute(u);
  auto imageTask = [&]() -> FileTransferTask* {
    BatchOperation* batch = u->getBatch();
    return batch && batch->countTasks() == 3 ? static_cast<FileTransferTask*>(batch->getTask(2)) : nullptr;
  };
  ASSERT_TRUE(loopUntil([&] {
    FileTransferTask* t = imageTask();
    return t && t->getOperation() && t->getOperation()->getTransferred() > 0;
  }));
  ASSERT_NE(u->getTransfer(), nullptr);
  u->getTransfer()->cancel();  // the progress window's Cancel
  EXPECT_EQ(state(u), FirmwareUpdateComponent::kNone);
  EXPECT_FALSE(u->isBusy());
  // The device drops the part it had once it hears of the cancel.
  EXPECT_TRUE(loopUntil(
      [&] { return !fs::exists(stores[0] + "/DFU/upgrade.bin") && filesBelow(stores[0]).size() == 2; }, 5000));
  EXPECT_FALSE(fs::exists(stores[0] + "/DFU/upgrade.bin"));
}

TEST_F(FirmwarePlindor, ASpeakerLostMidUploadFailsAloneWhileTheOtherFinishes) {
  const std::string image = randomBytes(24 * 1024 * 1024, 3);
  writePackage("big", image, checksumOf(image));
  ASSERT_TRUE(selectPackage("big"));
  // The trees may go with the lost speaker; the updates are held here.
  std::vector<ObjectReference<FirmwareUpdateComponent>> held(updates.begin(), updates.end());
  const int lostStore = storeOf(*speakers->getSpeakerItem(0));
  ASSERT_GE(lostStore, 0);
  for (FirmwareUpdateComponent* u : updates) execute(u);
  ASSERT_TRUE(loopUntil([&] {
    BatchOperation* batch = held[0]->getBatch();
    auto* t = batch && batch->countTasks() == 3 ? static_cast<FileTransferTask*>(batch->getTask(2)) : nullptr;
    return t && t->getOperation() && t->getOperation()->getTransferred() > 0;
  }));
  PlindorProcess& lost = *plindors[size_t(lostStore)];
  ASSERT_TRUE(lost.signal(SIGKILL));
  int exitCode = 0;
  ASSERT_TRUE(lost.wait(kTimeout, exitCode));

  for (auto& u : held) EXPECT_TRUE(loopUntil([&] { return !u->isBusy(); }));
  EXPECT_EQ(state(held[0].get()), FirmwareUpdateComponent::kComplete);
  EXPECT_EQ(title(held[0].get()), "Firmware update file transfer failure!");
  EXPECT_FALSE(fs::exists(stores[0] + "/DFU/upgrade.bin"));
  EXPECT_EQ(state(held[1].get()), FirmwareUpdateComponent::kUpdateInProgress) << title(held[1].get());
  EXPECT_TRUE(readAll(stores[1] + "/DFU/upgrade.bin") == image);
}

// plindor stores the files and installs nothing: one speaker's update is
// cancelled while it waits, the other's runs into the bound on a clock of
// the test's own, taken over from the real one once both wait.
TEST_F(FirmwarePlindor, AWaitingUpdateCanBeCancelledAndIsOtherwiseGivenUpAfterTheBound) {
  const std::string image = randomBytes(64 * 1024, 4);
  writePackage("small", image, checksumOf(image));
  ASSERT_TRUE(selectPackage("small"));
  for (FirmwareUpdateComponent* u : updates) execute(u);
  for (FirmwareUpdateComponent* u : updates) {
    ASSERT_TRUE(loopUntil([&] { return !u->isBusy(); })) << plindors[0]->output();
    ASSERT_EQ(state(u), FirmwareUpdateComponent::kUpdateInProgress) << title(u);
    EXPECT_TRUE(u->isWaitingForDevice());
  }
  // Held: the clock's leap may look like a lost speaker to the network's own timing.
  ObjectReference<FirmwareUpdateComponent> heldCancelled(updates[0]), heldWaiting(updates[1]);
  FirmwareUpdateComponent* cancelled = heldCancelled.get();
  FirmwareUpdateComponent* waiting = heldWaiting.get();
  cancelled->getParams().findParameterByTag(FirmwareUpdateComponent::kCancel)->setValue(Variant(int32_t(1)), true);
  EXPECT_EQ(state(cancelled), FirmwareUpdateComponent::kNone);
  EXPECT_FALSE(cancelled->isWaitingForDevice());

  int64_t now = SystemClock::now();
  RunLoop::instance().setClock([&now] { return now; });
  struct Restore {
    ~Restore() { RunLoop::instance().setClock({}); }
  } restore;
  now += FirmwareUpdateComponent::kInstallWaitMs - 1000;
  RunLoop::instance().runPasses(3);
  EXPECT_EQ(state(waiting), FirmwareUpdateComponent::kUpdateInProgress);
  now += 1001;
  EXPECT_TRUE(loopUntil([&] { return state(waiting) == FirmwareUpdateComponent::kComplete; }));
  EXPECT_EQ(title(waiting), FirmwareUpdateComponent::kGaveUp);
  EXPECT_EQ(state(cancelled), FirmwareUpdateComponent::kNone);
  EXPECT_EQ(title(cancelled), "");
}
