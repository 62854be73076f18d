// Remote file operations against a real plindor process, run as batches
// while the run loop turns the network browser: a 3 MB file stored, listed,
// renamed, retrieved byte for byte (plain and compressed) and deleted; a
// cancelled store leaves no file on either side; a failed retrieve leaves
// the local file as it was; a file part compressible and part not, which
// the sender of a compressed transfer sends partly deflated and partly
// stored, arrives whole both ways.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "appshell/batch/batchoperation.h"
#include "persistence/urls/url.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/files/filetransfertask.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/networkpresentationmanager.h"
#include "tests/platform/zelnet/testnetworksettings.h"
#include "tests/remote/remotetestsupport.h"
#include "tests/remote/subscribeditem.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;
namespace fs = std::filesystem;

namespace {

constexpr int kTimeout = 15000;  // ms; the sanitizers slow both sides

std::string randomBytes(size_t n) {
  std::mt19937 rng(1234);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

/// Text-like bytes (they deflate to well under half).
std::string textBytes(size_t n) {
  std::mt19937 rng(77);
  static const char* const words[] = {"volume ", "input ", "output ", "limit ", "delay ", "gain "};
  std::string s;
  while (s.size() < n) s += words[rng() % 6];
  s.resize(n);
  return s;
}

/// The files below folder (none when it is missing), temporary ones included.
int countFiles(const std::string& folder) {
  std::error_code ec;
  int n = 0;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    n += it->is_regular_file();
  return n;
}

class Browser : public NetworkPresentationManager {
 public:
  explicit Browser(NetworkManager& network)
      : NetworkPresentationManager(String("SpeakerNetwork"), &network), network_(network) {}
  ObjectReference<NetworkItem> createItem(ServerDescription* d) override {
    return makeObject<SubscribedItem>(d, network_);
  }

 private:
  NetworkManager& network_;
};

class FileTransferPlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    const uint16_t base = freePortRange(48000, 300, 10);
    ASSERT_NE(base, 0);
    network = std::make_unique<NetworkManager>(zelTestSettings(base, 6, 4, 0));
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(base));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "6");
    plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    ASSERT_TRUE(plindor->start({"QV410"}));
    browser = makeObject<Browser>(*network);
    browser->startDiscovery();
    ASSERT_TRUE(loopUntil([&] { return plindor->output().find("attached to server") != std::string::npos; }))
        << plindor->output();
    auto* item = static_cast<SubscribedItem*>(browser->getCollection()->getItem(0));
    linkId = item->root->getLinkId();
    serverId = item->root->getServerId();
    deviceFolder = home.path() + "/plindor/Korvalis/Vemla/Files/123456789";
  }
  void TearDown() override {
    if (browser) browser->stopDiscovery();
    browser.reset();
    pump();
  }

  bool loopUntil(const std::function<bool()>& done, int timeoutMs = kTimeout) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  Url remote(const std::string& path) const {
    return Url(String(("zelnet://" + std::to_string(serverId) + "/" + path).c_str(), TextEncoding::UTF8));
  }
  ObjectReference<FileTransferTask> task(uint32_t code, const Url& source, const Url& destination) {
    auto t = makeObject<FileTransferTask>(code, linkId, source, destination);
    t->setFileTransferManager(&network->getFileTransferManager());
    return t;
  }
  /// Runs task alone in a batch while the loop turns; the batch's end state.
  int32_t runBatch(FileTransferTask* t) {
    auto batch = makeObject<BatchOperation>();
    EXPECT_TRUE(batch->addTask(t));
    ObjectReference<AsyncOperation> done = batch->run(nullptr);
    EXPECT_TRUE(loopUntil([&] { return done->isFinal(); }));
    return done->getState();
  }

  TestHome home{"dovrin-files-e2e"};
  std::unique_ptr<NetworkManager> network;
  std::unique_ptr<PlindorProcess> plindor;
  ObjectReference<Browser> browser;
  uint32_t linkId = 0, serverId = 0;
  std::string deviceFolder;
};

}  // namespace

TEST_F(FileTransferPlindor, StoreListRenameRetrieveAndDeleteAThreeMegabyteFile) {
  const std::string data = randomBytes(3 * 1024 * 1024);
  const std::string local = home.path() + "/three.bin";
  std::ofstream(local, std::ios::binary) << data;

  ASSERT_EQ(runBatch(task(kFileStore, fileUrl(local), remote("music/three.bin")).get()), IAsyncOperation::kCompleted);
  EXPECT_EQ(readFile(deviceFolder + "/music/three.bin"), data);

  auto list = task(kFileList, remote("music"), Url());
  ASSERT_EQ(runBatch(list.get()), IAsyncOperation::kCompleted);
  EXPECT_EQ(list->getListing(), "f 3145728 three.bin\n");

  ASSERT_EQ(runBatch(task(kFileRename, remote("music/three.bin"), remote("music/renamed.bin")).get()),
            IAsyncOperation::kCompleted);
  EXPECT_FALSE(fs::exists(deviceFolder + "/music/three.bin"));

  for (uint32_t code : {kFileRetrieve, kFileRetrieveCompressed}) {
    const std::string back = home.path() + "/back-" + std::to_string(code) + ".bin";
    ASSERT_EQ(runBatch(task(code, remote("music/renamed.bin"), fileUrl(back)).get()), IAsyncOperation::kCompleted);
    EXPECT_TRUE(readFile(back) == data) << code;
  }

  // Stored compressed, the device keeps the file itself.
  ASSERT_EQ(runBatch(task(kFileStoreCompressed, fileUrl(local), remote("music/z.bin")).get()),
            IAsyncOperation::kCompleted);
  EXPECT_TRUE(readFile(deviceFolder + "/music/z.bin") == data);

  for (const char* name : {"music/renamed.bin", "music/z.bin"})
    ASSERT_EQ(runBatch(task(kFileDelete, remote(name), Url()).get()), IAsyncOperation::kCompleted) << name;
  EXPECT_EQ(countFiles(deviceFolder), 0);
}

TEST_F(FileTransferPlindor, ACancelledStoreLeavesNoFileAndAFailedRetrieveLeavesTheLocalOne) {
  const std::string data = randomBytes(3 * 1024 * 1024);
  const std::string local = home.path() + "/three.bin";
  std::ofstream(local, std::ios::binary) << data;

  auto store = task(kFileStore, fileUrl(local), remote("three.bin"));
  auto batch = makeObject<BatchOperation>();
  ASSERT_TRUE(batch->addTask(store.get()));
  ObjectReference<AsyncOperation> done = batch->run(nullptr);
  ASSERT_TRUE(loopUntil([&] { return store->getOperation() && store->getOperation()->getTransferred() > 0; }));
  done->cancel();
  EXPECT_EQ(done->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(store->getOperation()->getState(), IAsyncOperation::kCancelled);
  // The device drops what it had once it hears of the cancel.
  EXPECT_TRUE(loopUntil([&] { return countFiles(deviceFolder) == 0; }, 3000)) << plindor->output();
  EXPECT_TRUE(readFile(local) == data);

  const std::string kept = home.path() + "/kept.txt";
  std::ofstream(kept, std::ios::binary) << "the user's own file";
  EXPECT_EQ(runBatch(task(kFileRetrieve, remote("no/such.bin"), fileUrl(kept)).get()), IAsyncOperation::kFailed);
  EXPECT_EQ(readFile(kept), "the user's own file");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(home.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 2);  // three.bin and kept.txt, nothing half-written beside them
}

TEST_F(FileTransferPlindor, APartlyCompressibleFileArrivesWholeThroughCompressedTransfersBothWays) {
  // Text, then noise that does not shrink (stored whatever the link), then
  // text again: the sender's choice changes within the one zlib stream.
  const std::string data = textBytes(1024 * 1024) + randomBytes(1024 * 1024) + textBytes(1536 * 1024);
  const std::string local = home.path() + "/mixed.bin";
  std::ofstream(local, std::ios::binary) << data;

  ASSERT_EQ(runBatch(task(kFileStoreCompressed, fileUrl(local), remote("mixed.bin")).get()),
            IAsyncOperation::kCompleted);
  EXPECT_TRUE(readFile(deviceFolder + "/mixed.bin") == data);

  const std::string back = home.path() + "/back.bin";
  std::ofstream(back, std::ios::binary) << "the old contents";
  ASSERT_EQ(runBatch(task(kFileRetrieveCompressed, remote("mixed.bin"), fileUrl(back)).get()),
            IAsyncOperation::kCompleted);
  EXPECT_TRUE(readFile(back) == data);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(home.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 2);  // mixed.bin and back.bin, no temporary file left beside them
}
