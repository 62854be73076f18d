/*
 * Provides process-wide services: access to the shared kernel objects, random identifiers, debug
 * output, the main-thread mark and a byte hash. The accessors only forward to each class's
 * instance. Debug text and warnings share one handler and context, set together by
 * SetDebugOutputHandler; the main-thread mark is a separate atomic value.
 */
#include "platform/system/systemlibrary.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/system/kernel/signalhandler.h"

ISignalHandler* GetSignalHandler() { return &SignalHandler::instance(); }
IAtomTable* GetAtomTable() { return &AtomTable::instance(); }
IObjectTable* GetObjectTable() { return &ObjectTable::instance(); }
IErrorHandler* GetErrorHandler() { return &ErrorHandler::instance(); }

tresult CreateUID(UID& uid) {
  uint8_t bytes[16];
  size_t have = 0;
  int attempts = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // continues where it stopped; the attempt limit keeps it from running forever.
  while (have < sizeof bytes && attempts++ < 100) {
    ssize_t n = getrandom(bytes + have, sizeof bytes - have, 0);
    if (n > 0)
      have += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      break;
  }
  if (have < sizeof bytes) return kResultFalse;
  // Mark the value as a random (version 4, variant 1) identifier.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become binary 10 and the other six stay random: 0xFF turns into 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  UID u;
  // The bytes are combined most significant first, so the version digit lands at the top of data3
  // on any machine.
  u.data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
            static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  u.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  u.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  std::memcpy(u.data4, bytes + 8, 8);
  uid = u;
  return kResultOk;
}

namespace {
DebugOutputHandler gHandler = nullptr;
void* gContext = nullptr;
}  // namespace

void SetDebugOutputHandler(DebugOutputHandler handler, void* context) {
  gHandler = handler;
  gContext = context;
}

void DebugPrintCString(const char* text) {
  if (!text) return;
  if (gHandler) {
    gHandler(0, nullptr, text, gContext);
    return;
  }
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void DebugReportWarning(const void* module, const char* text) {
  if (gHandler) gHandler(1, module, text ? text : "", gContext);
}

void DebugExitProcess(int exitCode) {
  // _exit does not flush the stdio buffers, so pending output would be lost without these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(exitCode);
}

namespace {
std::atomic<std::thread::id> gMainThread{};
}  // namespace

void MarkMainThread() { gMainThread.store(std::this_thread::get_id()); }

bool IsMainThread() {
  std::thread::id main = gMainThread.load();
  // A default-constructed id stands for no thread, which means that no mark has been set yet.
  return main == std::thread::id() || main == std::this_thread::get_id();
}

uint32_t Hash(const void* data, size_t size, uint32_t seed) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const uint32_t c1 = 0xcc9e2d51, c2 = 0x1b873593;
  uint32_t h = seed;
  auto rotl = [](uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
  size_t blocks = size / 4;
  for (size_t i = 0; i < blocks; ++i) {
    uint32_t k;
    // memcpy allows data at any alignment; the block is read in the machine's own byte order.
    std::memcpy(&k, p + i * 4, 4);
    k *= c1;
    k = rotl(k, 15);
    k *= c2;
    h ^= k;
    h = rotl(h, 13);
    h = h * 5 + 0xe6546b64;
  }
  const uint8_t* tail = p + blocks * 4;
  uint32_t k = 0;
  // The one to three bytes left after the blocks are gathered from the last down to the first,
  // then mixed once in case 1; with no rest the switch does nothing.
  switch (size & 3) {
    case 3:
      k ^= static_cast<uint32_t>(tail[2]) << 16;
      [[fallthrough]];
    case 2:
      k ^= static_cast<uint32_t>(tail[1]) << 8;
      [[fallthrough]];
    case 1:
      k ^= tail[0];
      k *= c1;
      k = rotl(k, 15);
      k *= c2;
      h ^= k;
  }
  h ^= static_cast<uint32_t>(size);
  // The final shifts and multiplications spread each input bit over the whole result, so that
  // short inputs differ widely too.
  h ^= h >> 16;
  h *= 0x85ebca6b;
  h ^= h >> 13;
  h *= 0xc2b2ae35;
  h ^= h >> 16;
  return h;
}
