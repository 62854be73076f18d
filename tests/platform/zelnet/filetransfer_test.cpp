#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/zelnet/filetransfermanager.h"
#include "tests/platform/zelnet/zelnettestsupport.h"
#include "tests/support/writefailures.h"

using namespace ZelTest;
namespace fs = std::filesystem;

namespace {

// A file operation's callbacks over memory.
class Transfer : public IFileTransferCallbacks {
 public:
  explicit Transfer(std::vector<uint8_t> data = {}) : source(std::move(data)) {}
  bool fill(FileReplyPacket& chunk) override {
    const size_t n = std::min<size_t>(kFileChunkSize, source.size() - position);
    chunk.offset = uint32_t(position);
    chunk.total = uint32_t(source.size());
    if (n) std::memcpy(chunk.data, source.data() + position, n);
    chunk.length = uint16_t(n);
    position += n;
    chunk.status = position >= source.size() ? kFileStatusLast : kFileStatusMore;
    lastStatus = chunk.status;
    lastResult = true;
    ++filled;
    return true;
  }
  bool take(const FileReplyPacket& chunk) override {
    statuses.push_back(chunk.status);
    if (filled > 0) {  // storing: the device's confirmation, or the failure
      EXPECT_EQ(chunk.length, 0);
      confirmed = chunk.status == kFileStatusLast;
      lastStatus = chunk.status;
      return true;
    }
    if (chunk.status == kFileStatusMore || chunk.status == kFileStatusLast) {
      EXPECT_EQ(chunk.offset, received.size());
      received.insert(received.end(), chunk.data, chunk.data + chunk.length);
    }
    lastStatus = chunk.status;
    lastResult = true;
    return !refuseTake;
  }
  void finish() override { ++finished; }
  /// Done: a store once the device confirmed it, a receive with its last chunk.
  bool succeeded() const {
    return finished == 1 && lastResult && lastStatus == kFileStatusLast && (filled == 0 || confirmed);
  }
  std::string text() const { return std::string(received.begin(), received.end()); }

  std::vector<uint8_t> source;
  size_t position = 0;
  std::vector<uint8_t> received;
  std::vector<int16_t> statuses;
  int16_t lastStatus = kFileStatusError;
  bool lastResult = false;
  bool refuseTake = false;
  bool confirmed = false;
  int filled = 0;
  int finished = 0;
};

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The test server and one client whose handler hands file records to its
// file transfer manager, as the application's would.
class ZelFiles : public ZelnetTest {
 protected:
  void start(const std::string& serverSerial) {
    startServer(serverSerial);
    Client& c = addClient(false);
    c.handler.onPacket = [&c](void* context, const PacketHeader* packet) -> int32_t {
      if (packet->code == kPacketAF || packet->code == kPacketDF || packet->code == kPacketSF)
        return c.manager.getFileTransferManager().handleRecord(context, packet);
      return c.manager.defaultHandling(context, packet);
    };
    c.open();
    client = &c;
    folder = fs::path(env.settings.fileRoot) / serial;
  }
  // Runs one operation to its end.
  void run(uint32_t operation, const std::string& path, Transfer& t, bool receiving, const std::string& argument = "") {
    FileRequestPacket rq{};
    rq.header = {kPacketRF, sizeof rq, client->linkId, serverId};
    rq.operation = operation;
    writeText(rq.path, path);
    writeText(rq.argument, argument);
    ASSERT_EQ(client->manager.getFileTransferManager().startRequest(rq, &t, receiving), 0);
    EXPECT_EQ(t.finished, 0);  // callbacks come from the pump only
    ASSERT_TRUE(pumpUntil([&] { return t.finished > 0; }, 20000));
    pumpFor(10);
    EXPECT_EQ(t.finished, 1);
  }
  std::string list(const std::string& path) {
    Transfer t;
    run(kFileList, path, t, true);
    EXPECT_TRUE(t.succeeded()) << "List " << path;
    return t.text();
  }
  size_t filesUnder(const fs::path& p) {
    size_t n = 0;
    for (auto& e : fs::recursive_directory_iterator(p)) n += e.is_regular_file();
    return n;
  }
  Client* client = nullptr;
  fs::path folder;
};

}  // namespace

TEST_F(ZelFiles, FileOfSomeMegabytesRoundTrips) {
  start("files-1");
  const std::vector<uint8_t> data = randomBytes(3 * 1024 * 1024 + 123, 7);

  Transfer store(data);
  run(kFileStore, "DFU/upgrade.bin", store, false);
  ASSERT_TRUE(store.succeeded());
  EXPECT_EQ(readFile(folder / "DFU" / "upgrade.bin"), data);

  EXPECT_EQ(list(""), "d 0 DFU\n");
  EXPECT_EQ(list("DFU"), "f " + std::to_string(data.size()) + " upgrade.bin\n");

  Transfer rename;
  run(kFileRename, "DFU/upgrade.bin", rename, true, "firmware.bin");
  ASSERT_TRUE(rename.succeeded());
  EXPECT_EQ(list("DFU"), "f " + std::to_string(data.size()) + " firmware.bin\n");

  Transfer retrieve;
  run(kFileRetrieve, "DFU/firmware.bin", retrieve, true);
  ASSERT_TRUE(retrieve.succeeded());
  EXPECT_EQ(retrieve.received, data);
  EXPECT_EQ(retrieve.statuses.size(), (data.size() + 4095) / 4096);

  Transfer remove;
  run(kFileDelete, "DFU/firmware.bin", remove, true);
  ASSERT_TRUE(remove.succeeded());
  EXPECT_EQ(list("DFU"), "");
  Transfer removeFolder;
  run(kFileDelete, "DFU", removeFolder, true);
  EXPECT_TRUE(removeFolder.succeeded());

  // Missing files fail; an empty file is one empty last chunk.
  Transfer missing;
  run(kFileRetrieve, "DFU/firmware.bin", missing, true);
  EXPECT_FALSE(missing.succeeded());
  Transfer empty;
  run(kFileStore, "empty", empty, false);
  EXPECT_TRUE(empty.succeeded());
  EXPECT_EQ(empty.filled, 1);
  Transfer emptyBack;
  run(kFileRetrieve, "empty", emptyBack, true);
  EXPECT_TRUE(emptyBack.succeeded());
  EXPECT_EQ(emptyBack.statuses, std::vector<int16_t>{kFileStatusLast});
}

TEST_F(ZelFiles, CompressedTransfersTravelAsOneZlibStream) {
  start("files-2");
  std::string original;
  for (int i = 0; i < 40000; ++i) original += "line " + std::to_string(i % 97) + " of the firmware notes\n";
  uLongf packedSize = compressBound(uLong(original.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(
      compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(original.data()), uLong(original.size()), 6),
      Z_OK);
  packed.resize(packedSize);

  Transfer store(packed);
  run(kFileStoreCompressed, "notes.txt", store, false);
  ASSERT_TRUE(store.succeeded());
  const std::vector<uint8_t> stored = readFile(folder / "notes.txt");
  EXPECT_EQ(std::string(stored.begin(), stored.end()), original);

  Transfer retrieve;
  run(kFileRetrieveCompressed, "notes.txt", retrieve, true);
  ASSERT_TRUE(retrieve.succeeded());
  EXPECT_LT(retrieve.received.size(), original.size() / 4);
  std::vector<uint8_t> inflated(original.size() + 16);
  uLongf inflatedSize = uLongf(inflated.size());
  ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, retrieve.received.data(), uLong(retrieve.received.size())),
            Z_OK);
  EXPECT_EQ(std::string(inflated.begin(), inflated.begin() + std::ptrdiff_t(inflatedSize)), original);

  // A compressed store whose data is no zlib stream fails and leaves nothing.
  Transfer broken(randomBytes(10000, 3));
  run(kFileStoreCompressed, "broken.txt", broken, false);
  EXPECT_FALSE(broken.succeeded());
  EXPECT_FALSE(fs::exists(folder / "broken.txt"));
}

TEST_F(ZelFiles, PathsOutsideTheFolderAreRefused) {
  start("files-3");
  const std::vector<std::string> bad = {"../escape",           "/tmp/escape", "a//b",        "a/./b", "a/../../b",
                                        std::string(129, 'n'), "a\\b",        "line\nbreak", ""};
  for (const std::string& path : bad) {
    Transfer t(std::vector<uint8_t>(100, 'x'));
    run(kFileStore, path, t, false);
    EXPECT_FALSE(t.succeeded()) << path;
    Transfer r;
    run(kFileRetrieve, path, r, true);
    EXPECT_FALSE(r.succeeded()) << path;
    EXPECT_EQ(r.statuses.back(), kFileStatusError) << path;
  }
  EXPECT_EQ(filesUnder(env.folder), 0u);

  Transfer a(std::vector<uint8_t>(10, 'a')), b(std::vector<uint8_t>(10, 'b'));
  run(kFileStore, "a", a, false);
  run(kFileStore, "b", b, false);
  for (const std::string& newName : {std::string("b"), std::string("../a"), std::string("x/y")}) {
    Transfer rename;
    run(kFileRename, "a", rename, true, newName);
    EXPECT_FALSE(rename.succeeded()) << newName;
  }
  EXPECT_EQ(readFile(folder / "b"), std::vector<uint8_t>(10, 'b'));
  EXPECT_EQ(filesUnder(env.folder), 2u);
}

TEST_F(ZelFiles, DeviceRefusalAndUnapprovedStartsStoreNothing) {
  start("files-4");
  server->answer = kFileStatusNotSubscribed;
  Transfer refused;
  run(kFileRetrieve, "anything", refused, true);
  EXPECT_FALSE(refused.succeeded());
  EXPECT_EQ(refused.statuses, std::vector<int16_t>{kFileStatusNotSubscribed});
  Transfer refusedStore(std::vector<uint8_t>(10, 'x'));
  run(kFileStore, "stored", refusedStore, false);
  EXPECT_FALSE(refusedStore.succeeded());
  EXPECT_EQ(refusedStore.filled, 0);

  // A client that skips the request and starts a store on its own gets status 2.
  FileStartPacket start{};
  start.header = {kPacketSF, sizeof start, client->linkId, serverId};
  start.tag = 77;
  start.operation = kFileStore;
  writeText(start.path, "sneaky");
  const size_t answers = client->handler.count(kPacketDF);
  ASSERT_EQ(client->manager.send(&start.header, 0), 0);
  ASSERT_TRUE(pumpUntil([&] { return client->handler.count(kPacketDF) == answers + 1; }));
  FileReplyPacket answer{};
  std::memcpy(&answer, client->handler.records.back().bytes.data(), sizeof answer);
  EXPECT_EQ(answer.status, kFileStatusError);
  EXPECT_EQ(answer.tag, 77u);
  EXPECT_EQ(filesUnder(env.folder), 0u);
}

TEST_F(ZelFiles, CancelAndFailuresEndOnceAndLeaveNoPartialFile) {
  start("files-5");
  FileTransferManager& files = client->manager.getFileTransferManager();
  Transfer big(randomBytes(4 * 1024 * 1024, 9));
  FileRequestPacket rq{};
  rq.header = {kPacketRF, sizeof rq, client->linkId, serverId};
  rq.operation = kFileStore;
  writeText(rq.path, "big.bin");
  ASSERT_EQ(files.startRequest(rq, &big, false), 0);
  EXPECT_EQ(files.startRequest(rq, &big, false), -1);  // one transfer per callbacks
  // Cancelled while the device holds part of the file.
  ASSERT_TRUE(pumpUntil([&] { return big.filled > 40 && filesUnder(env.folder) == 1u; }));
  ASSERT_EQ(files.cancel(&big), 0);
  EXPECT_EQ(big.finished, 1);
  EXPECT_EQ(files.cancel(&big), -1);
  // The device discards the partial store once the cancel reached it; the
  // transfer stays ended once meanwhile.
  EXPECT_TRUE(pumpUntil([&] { return filesUnder(env.folder) == 0u; }));
  EXPECT_EQ(big.finished, 1);

  // A receiver that cannot take a chunk aborts the transfer.
  Transfer source(randomBytes(100000, 4));
  run(kFileStore, "src.bin", source, false);
  ASSERT_TRUE(source.succeeded());
  Transfer sink;
  sink.refuseTake = true;
  run(kFileRetrieve, "src.bin", sink, true);
  EXPECT_EQ(sink.statuses.size(), 1u);

  // Ending the link ends its transfers at once.
  Transfer pending;
  writeText(rq.path, "src.bin");
  rq.operation = kFileRetrieve;
  ASSERT_EQ(files.startRequest(rq, &pending, true), 0);
  files.endOfLink(client->linkId, 0);
  EXPECT_EQ(pending.finished, 1);

  // A request for a server that is not there ends in the next pump.
  Transfer nowhere;
  rq.header.receiver = serverId ^ 0x100;
  ASSERT_EQ(files.startRequest(rq, &nowhere, true), 0);
  EXPECT_EQ(nowhere.finished, 0);
  client->manager.pump();
  EXPECT_EQ(nowhere.finished, 1);
  EXPECT_FALSE(nowhere.succeeded());
}

TEST_F(ZelFiles, StoresStopAtTheQuotaOfTheServersFiles) {
  env.settings.fileQuotaBytes = 64 * 1024;
  start("files-7");
  Transfer first(randomBytes(40000, 1));
  run(kFileStore, "a/first.bin", first, false);
  ASSERT_TRUE(first.succeeded());

  // Files in sub-folders count too: this one would pass the quota part-way.
  Transfer second(randomBytes(40000, 2));
  run(kFileStore, "second.bin", second, false);
  EXPECT_FALSE(second.succeeded());
  EXPECT_EQ(second.lastStatus, kFileStatusError);
  EXPECT_FALSE(fs::exists(folder / "second.bin"));
  EXPECT_TRUE(serverReports.contains("quota"));

  // A replaced file no longer counts once its replacement is complete.
  Transfer replace(randomBytes(20000, 3));
  run(kFileStore, "a/first.bin", replace, false);
  ASSERT_TRUE(replace.succeeded());
  Transfer third(randomBytes(64 * 1024 - 20000, 4));
  run(kFileStore, "third.bin", third, false);
  ASSERT_TRUE(third.succeeded());

  // Full to the byte: the next store is refused at its start...
  Transfer more(std::vector<uint8_t>(10, 'x'));
  run(kFileStore, "more.bin", more, false);
  EXPECT_FALSE(more.succeeded());
  EXPECT_EQ(more.lastStatus, kFileStatusError);
  EXPECT_EQ(filesUnder(folder), 2u);
  // ...until a file is deleted.
  Transfer remove;
  run(kFileDelete, "third.bin", remove, true);
  ASSERT_TRUE(remove.succeeded());
  Transfer again(std::vector<uint8_t>(10, 'x'));
  run(kFileStore, "more.bin", again, false);
  EXPECT_TRUE(again.succeeded());
}

// A store that a crash ended leaves its temporary file: it takes disk space,
// so it counts towards the quota while it exists, and it goes once stale.
TEST_F(ZelFiles, TemporariesOfCrashedStoresCountTowardsTheQuotaUntilSwept) {
  env.settings.fileQuotaBytes = 64 * 1024;
  start("files-9");
  fs::create_directories(folder / "a");
  const auto aged = [](const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  };
  std::ofstream(folder / "a" / ".zelnet-9-41", std::ios::binary) << std::string(40000, 's');
  aged(folder / "a" / ".zelnet-9-41");
  std::ofstream(folder / ".zelnet-9-42", std::ios::binary) << std::string(40000, 'y');  // young: kept and counted
  std::ofstream(folder / ".zelnet-notes", std::ios::binary) << "not a store's";
  aged(folder / ".zelnet-notes");

  Transfer refused(randomBytes(30000, 1));
  run(kFileStore, "first.bin", refused, false);
  EXPECT_FALSE(refused.succeeded());
  EXPECT_FALSE(fs::exists(folder / "a" / ".zelnet-9-41"));
  EXPECT_TRUE(fs::exists(folder / ".zelnet-9-42"));

  aged(folder / ".zelnet-9-42");
  Transfer stored(randomBytes(30000, 2));
  run(kFileStore, "first.bin", stored, false);
  EXPECT_TRUE(stored.succeeded());
  EXPECT_FALSE(fs::exists(folder / ".zelnet-9-42"));
  EXPECT_TRUE(fs::exists(folder / ".zelnet-notes"));  // not a store's name
}

// A stored file takes its name only once it is on the disk: a failing sync
// (or rename) fails the store and the old file stays.
TEST_F(ZelFiles, AStoreWhoseFileCannotBeSyncedKeepsTheOldFile) {
  start("files-10");
  const std::vector<uint8_t> old = randomBytes(5000, 1);
  Transfer first(old);
  run(kFileStore, "kept.bin", first, false);
  ASSERT_TRUE(first.succeeded());
  static const FileTransferManager::StoreOperations failing{&WriteFailures::write, &WriteFailures::fsync,
                                                            &WriteFailures::rename};
  FileTransferManager::setStoreOperations(&failing);
  for (const char* step : {"write", "fsync", "rename"}) {
    SCOPED_TRACE(step);
    WriteFailures::fail(step);
    Transfer second(randomBytes(5000, 2));
    run(kFileStore, "kept.bin", second, false);
    EXPECT_FALSE(second.succeeded());
    EXPECT_EQ(readFile(folder / "kept.bin"), old);
    EXPECT_EQ(filesUnder(folder), 1u);
  }
  FileTransferManager::setStoreOperations(nullptr);
  WriteFailures::fail("");
}

// Neither folders nested deeper than the quota's count reaches nor folders
// named like the manager's temporary files may hide files from it: whatever
// the stores' paths, the files stay within the quota.
TEST_F(ZelFiles, NoFolderHidesFilesFromTheQuota) {
  env.settings.fileQuotaBytes = 64 * 1024;
  start("files-8");
  std::string deep;
  for (int i = 0; i < 70; ++i) deep += "d/";
  uint32_t seed = 5;
  for (const std::string& hiding : {deep + "hidden.bin", std::string(".zelnet-x/hidden.bin")}) {
    Transfer hidden(randomBytes(40000, seed++));
    run(kFileStore, hiding, hidden, false);
    Transfer second(randomBytes(40000, seed++));
    run(kFileStore, "second.bin", second, false);
    EXPECT_FALSE(hidden.succeeded() && second.succeeded()) << hiding;
    uintmax_t total = 0;
    for (auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) total += e.file_size();
    EXPECT_LE(total, env.settings.fileQuotaBytes) << hiding;
    Transfer remove;
    run(kFileDelete, "second.bin", remove, true);
  }
}

// A connection kept past its grace period for a running transfer must not
// make the caller's loop spin: the library's timeout stays above 0.
TEST_F(ZelFiles, ConnectionKeptForATransferDoesNotSpinTheLoop) {
  start("files-6");
  server->onPacket = [](void*, const PacketHeader*) -> int32_t { return 0; };  // never answers
  NetworkManager& manager = client->manager;
  Transfer waiting(randomBytes(1000, 3));
  FileRequestPacket rq{};
  rq.header = {kPacketRF, sizeof rq, client->linkId, serverId};
  rq.operation = kFileStore;
  writeText(rq.path, "slow.bin");
  ASSERT_EQ(manager.getFileTransferManager().startRequest(rq, &waiting, false), 0);
  pumpFor(50);
  ASSERT_EQ(manager.openLink(client->linkId, serverId, 0, 0), 0);
  pumpFor(env.settings.linkGraceMs + 200);
  EXPECT_EQ(waiting.finished, 0);  // the transfer still runs on its connection
  EXPECT_GT(manager.getTimeout(), 0);
}
