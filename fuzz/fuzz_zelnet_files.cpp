// links: protocol platform_zelnet
// dict: server.dict
//
// The network library's device side of file transfers, fed a client's byte
// stream: file requests approved as the simulator approves them, transfer
// starts (store, compressed store, retrieve, list, delete, rename) with the
// paths they name, the data of stores (inflated for compressed ones) and
// the acknowledgements of retrieves.
//
// Input: one byte (the size of the pieces the stream arrives in, 0 for all
// at once), then the stream. The server's files live in a temporary folder
// (APPDATA) made at start and emptied after every input.
//
// Checked: nothing is created, written, renamed or removed outside the
// server's folder (the program's own unlink, rmdir, rename, mkdir and
// writing opens are checked while an input runs).

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/tempfolder.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/wirefeed.h"
#include "protocol/protocollibrary.h"

using namespace Korvalis::ZEL;

namespace {

std::string folder;       // APPDATA
std::string filesFolder;  // what the server's files may touch
bool guarding = false;    // while an input runs

// A change at path must lie inside the server's folder; a folder made on
// the way to it (ancestor) may be one of the folders above it.
void guard(const char* path, bool ancestor = false) {
  if (!guarding) return;
  FUZZ_CHECK(path != nullptr);
  std::string absolute = path[0] == '/' ? std::string(path) : std::filesystem::current_path().string() + "/" + path;
  if (ancestor && filesFolder.compare(0, absolute.size() + 1, absolute + "/") == 0) return;
  FUZZ_CHECK(absolute.compare(0, filesFolder.size(), filesFolder) == 0);
  FUZZ_CHECK(absolute.find("/../") == std::string::npos && absolute.find("/./") == std::string::npos);
}

// The simulator's part of a transfer: it approves every request and hands
// the transfer records to the library.
class Device : public IEventHandler {
 public:
  NetworkManager* manager = nullptr;

  int32_t handlePacket(void* context, const PacketHeader* packet) override {
    if (packet->code == kPacketRF) {
      const auto* request = reinterpret_cast<const FileRequestPacket*>(packet);
      FileReplyPacket reply{};
      reply.header = {kPacketDF, sizeof reply, packet->receiver, packet->sender};
      reply.tag = request->tag;
      reply.status = kFileStatusSubscribed;
      (void)manager->sendPacket(&reply.header, 0);
      return 0;
    }
    return manager->unhandledPacket(context, packet);
  }
};

std::string frame(uint8_t kind, const void* payload, size_t length) {
  std::string out(5 + length, '\0');
  const uint32_t frameLength = uint32_t(1 + length);
  std::memcpy(out.data(), &frameLength, 4);
  out[4] = char(kind);
  std::memcpy(out.data() + 5, payload, length);
  return out;
}

template <typename Record>
std::string recordFrame(Record record) {
  record.header.size = sizeof record;
  record.header.sender = 5;
  record.header.receiver = WireFeed::kServerId;
  return frame(3, &record, sizeof record);
}

// A request and its start for operation on path.
std::string transfer(uint32_t tag, uint32_t operation, const char* path, const char* argument = "") {
  FileRequestPacket request{};
  request.header.code = kPacketRF;
  request.tag = tag;
  request.operation = operation;
  writeText(request.path, path);
  writeText(request.argument, argument);
  FileStartPacket start = request;
  start.header.code = kPacketSF;
  return recordFrame(request) + recordFrame(start);
}

std::string data(uint32_t tag, const std::string& bytes) {
  FileReplyPacket chunk{};
  chunk.header.code = kPacketDF;
  chunk.tag = tag;
  chunk.total = uint32_t(bytes.size());
  chunk.status = kFileStatusLast;
  chunk.length = uint16_t(bytes.size());
  std::memcpy(chunk.data, bytes.data(), bytes.size());
  return recordFrame(chunk);
}

std::string ack(uint32_t tag, uint32_t offset) {
  FileAckPacket a{};
  a.header.code = kPacketAF;
  a.tag = tag;
  a.offset = offset;
  a.status = kFileStatusMore;
  return recordFrame(a);
}

std::string greeting() {
  uint8_t hello[12] = {'Z', 'E', 'L', 'd', 1, 0, 0, 0};
  const uint32_t id = WireFeed::kServerId;
  std::memcpy(hello + 8, &id, 4);
  const uint32_t link[2] = {5, 1};
  return frame(1, hello, sizeof hello) + frame(2, link, sizeof link);
}

}  // namespace

// The calls that change the file system, checked while an input runs.
extern "C" int unlink(const char* path) {
  guard(path);
  return int(syscall(SYS_unlink, path));
}
extern "C" int rmdir(const char* path) {
  guard(path);
  return int(syscall(SYS_rmdir, path));
}
extern "C" int rename(const char* from, const char* to) {
  guard(from);
  guard(to);
  return int(syscall(SYS_rename, from, to));
}
extern "C" int mkdir(const char* path, mode_t mode) {
  guard(path, true);
  return int(syscall(SYS_mkdir, path, mode));
}
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list arguments;
    va_start(arguments, flags);
    mode = mode_t(va_arg(arguments, int));
    va_end(arguments);
  }
  if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) guard(path);
  return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)ProtocolLibrary::registerLibrary();
  std::string pattern = makeTempFolder("fuzz-files");
  folder = pattern;
  filesFolder = folder + "/Korvalis/Vemla/Files/server";
  ::setenv("APPDATA", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzInput input(bytes, size);
  const size_t piece = input.byte();
  std::filesystem::create_directories(filesFolder);
  {
    Device device;
    WireFeed feed(WireFeed::Side::kDevice, device);
    device.manager = &feed.manager();
    guarding = true;
    while (!input.empty()) {
      const std::string_view stream = piece ? input.take(piece) : input.rest();
      if (!feed.feedStream(stream.data(), stream.size())) break;
      feed.manager().getFileTransferManager().onPump();
      (void)feed.takeOutput();
    }
    guarding = false;
  }
  std::error_code error;
  std::filesystem::remove_all(filesFolder, error);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // Sessions of a client that stores, lists, retrieves, renames and
  // deletes presets, as the library's client side frames them.
  const std::string preset = R"({"name": "Stage", "gain": -3.5})";
  const std::string store =
      greeting() + transfer(1, kFileStore, "presets/stage.json") + data(1, preset) + transfer(2, kFileList, "presets") +
      transfer(3, kFileRetrieve, "presets/stage.json") + ack(3, uint32_t(preset.size())) +
      transfer(4, kFileRename, "presets/stage.json", "front.json") + transfer(5, kFileDelete, "presets/front.json");
  // A compressed store: the zlib stream of a short text.
  const std::string packed("\x78\x9c\xcb\x48\xcd\xc9\xc9\x57\x28\xcf\x2f\xca\x49\x01\x00\x1a\x0b\x04\x5d", 19);
  const std::string compressed = greeting() + transfer(1, kFileStoreCompressed, "hello.txt") + data(1, packed) +
                                 transfer(2, kFileRetrieveCompressed, "hello.txt") + ack(2, 0);
  return {{"store-list-retrieve-rename-delete", std::string(1, '\0') + store},
          {"store-list-retrieve-rename-delete-pieces", std::string(1, '\x3b') + store},
          {"compressed", std::string(1, '\0') + compressed}};
}
