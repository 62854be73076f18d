// links: remote
//
// Remote file operations against a running plindor, as the application runs
// them (FileTransferTask on a subscribed client link). Every benchmark times
// ours and its baseline in turn within each iteration (the order swaps every
// iteration) and reports the median and range of the ratios as counters
// ratio_median, ratio_min, ratio_max.
//
//   RetrieveVsBareCopy  a 16 MB file retrieved plain ("Retr") into a local
//                       file, against the baseline: the same 16 MB sent over
//                       one loopback TCP connection to a child process that
//                       writes them to a file with the same durability (a
//                       temporary file, fsync, rename, fsync of the folder)
//                       and confirms. Ratio: the bare copy's time over the
//                       retrieve's (its speed as a fraction; goal >= 0.8).
//   StoreVsBareCopy     the same for a plain store ("Stor"; plindor writes
//                       the file the same way).
//   CompressedVsPlain/direction/data/link
//                       a compressed transfer ("ZStr", "ZRtr") against the
//                       plain one of the same file. direction: 0 store,
//                       1 retrieve; data: 0 a 16 MB random file (nothing to
//                       gain), 1 a 64 MB compressible image; link: 0 loopback,
//                       1 a link of 100 Mbit/s (a paced relay, see
//                       support/pacedrelay.h). Ratio: the compressed time over
//                       the plain time (goal on loopback <= 1.2; on the
//                       100 Mbit/s link with the image <= 0.5).
//
// plindor runs from ../bin beside this program's folder, with its data in a
// temporary folder and a discovery port range of its own.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/baretcpcopy.h"
#include "bench/support/pacedrelay.h"
#include "bench/support/ratioreporter.h"
#include "persistence/urls/url.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/files/filetransfertask.h"
#include "remote/remotelibrary.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr size_t kRandomSize = 16 * 1024 * 1024;
constexpr size_t kImageSize = 64 * 1024 * 1024;
constexpr double kSlowLink = 100e6;  // bits per second

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Url fileUrl(const std::string& path) {
  Url url;
  (void)url.fromPosixPath(path.c_str(), 1);
  return url;
}

// Bytes like those of a firmware image: code words from a small set, tables
// of increasing values, text, and stretches of padding.
std::string compressibleImage(size_t size) {
  std::string data;
  data.reserve(size);
  std::mt19937 rng(11);
  static const char* const words[] = {"volume", "input ", "output", "limit ", "delay ", "gain  ", "filter", "mute  "};
  uint32_t address = 0x08000000;
  while (data.size() < size) {
    switch (rng() % 4) {
      case 0:  // code: opcodes from a small set with random operands
        for (int i = 0; i < 64; ++i) {
          const uint32_t word = (0xE0000000u | ((rng() % 16) << 20)) | (rng() & 0xFFF);
          data.append(reinterpret_cast<const char*>(&word), 4);
        }
        break;
      case 1:  // a table of addresses
        for (int i = 0; i < 64; ++i, address += 4) data.append(reinterpret_cast<const char*>(&address), 4);
        break;
      case 2:  // text
        for (int i = 0; i < 40; ++i) data += words[rng() % 8];
        break;
      default:  // padding
        data.append(64 + rng() % 256, '\xFF');
    }
  }
  data.resize(size);
  return data;
}

/// A client of the plindor: its own network manager and a subscribed root.
class Client : public IServerListener {
 public:
  ObjectReference<FileTransferTask> task(uint32_t code, const Url& source, const Url& destination) {
    auto t = makeObject<FileTransferTask>(code, root->getLinkId(), source, destination);
    t->setFileTransferManager(&network->getFileTransferManager());
    return t;
  }
  Url remote(const std::string& path) const {
    return Url(String(("zelnet://" + std::to_string(serverId) + "/" + path).c_str()));
  }
  /// Runs a prepared task to its end; true when it completed.
  bool finish(FileTransferTask& t) {
    ObjectReference<IAsyncOperation> done = t.run(nullptr);
    if (!done) return false;
    const double deadline = nowMs() + 120000;
    while (done->getState() == IAsyncOperation::kStarted && nowMs() < deadline) {
      network->pump();
      root->onIdle();  // keep-alives: no run loop turns here
      if (done->getState() != IAsyncOperation::kStarted) break;
      network->wait(5);
    }
    return done->getState() == IAsyncOperation::kCompleted;
  }
  /// Milliseconds of one operation from prepare to its end; -1 on failure.
  double timed(uint32_t code, const Url& source, const Url& destination) {
    const double start = nowMs();
    auto t = task(code, source, destination);
    if (!t->prepare() || !finish(*t)) return -1;
    return nowMs() - start;
  }

  /// Finds the plindor through settings' range and subscribes; false when it
  /// cannot.
  bool connect(const Settings& settings, PlindorProcess& plindor, size_t attachedBefore) {
    network = std::make_unique<NetworkManager>(settings);
    network->setReportFunction([](void*, const char*) {}, nullptr);
    if (network->addServerListener(this) != 0 || network->start(0) != 0) return false;
    const double deadline = nowMs() + 10000;
    while (!serverId && nowMs() < deadline) {
      network->wait(10);
      network->pump();
    }
    root = makeObject<ClientRootComponent>(String(), network.get(), &network->getFileTransferManager());
    if (!serverId || !root->subscribe(serverId)) return false;
    while (attached(plindor.output()) <= attachedBefore && nowMs() < deadline) {
      network->wait(10);
      network->pump();
    }
    return attached(plindor.output()) > attachedBefore;
  }
  void disconnect() {
    if (!network) return;
    if (root) root->unsubscribe(true);
    network->pump();
    network->stop();
  }

  static size_t attached(const std::string& output) {
    size_t count = 0;
    for (size_t at = output.find("attached to server"); at != std::string::npos;
         at = output.find("attached to server", at + 1))
      ++count;
    return count;
  }

  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (std::string(info.deviceType ? info.deviceType : "") == "SPK" && !serverId) serverId = id;
  }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}

  std::unique_ptr<NetworkManager> network;
  ObjectReference<ClientRootComponent> root;
  uint32_t serverId = 0;
};

/// plindor, a client over loopback, one over the slow link, and the files.
class Bench {
 public:
  static Bench& get() {
    static Bench* bench = new Bench;
    return *bench;
  }
  /// The bench when plindor is reachable, else null.
  static Bench* instance() { return get().ready ? &get() : nullptr; }

  /// The client over the slow link (made on first use); null when it cannot
  /// reach plindor.
  Client* slowClient() {
    if (!slowTried) {
      slowTried = true;
      const uint16_t relayBase = freePortRange(39000, 300, 10);
      Settings settings;
      settings.portBase = relayBase;
      settings.portCount = 1;
      settings.clientPortCount = 4;
      if (relay.start(relayBase, base, 6, kSlowLink) &&
          slow.connect(settings, *plindor, Client::attached(plindor->output())))
        slowReady = true;
    }
    return slowReady ? &slow : nullptr;
  }

  TestHome home{"dovrin-bench-files"};
  std::string randomFile, imageFile;
  std::unique_ptr<PlindorProcess> plindor;
  Client direct, slow;
  PacedRelay relay;
  uint16_t base = 0;
  bool ready = false;
  bool slowTried = false, slowReady = false;

 private:
  Bench() {
    RemoteLibrary::registerLibrary();
    std::string data(kRandomSize, '\0');
    std::mt19937 rng(7);
    for (char& c : data) c = static_cast<char>(rng());
    randomFile = home.path() + "/random.bin";
    std::ofstream(randomFile, std::ios::binary) << data;
    data = compressibleImage(kImageSize);
    uLongf packed = compressBound(uLong(data.size()));
    std::vector<Bytef> out(packed);
    if (compress2(out.data(), &packed, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 1) == Z_OK)
      std::printf("The image deflates to %.0f %% at the fastest level.\n",
                  100.0 * double(packed) / double(data.size()));
    imageFile = home.path() + "/image.bin";
    std::ofstream(imageFile, std::ios::binary) << data;

    base = freePortRange(38000, 300, 10);
    Settings settings;
    settings.portBase = base;
    settings.portCount = 6;
    settings.clientPortCount = 4;
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(base));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "6");
    plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    if (!plindor->start({"QV410"}) || !direct.connect(settings, *plindor, 0)) return;
    // Both files on the device, so that every retrieve finds them.
    ready = direct.timed(kFileStore, fileUrl(randomFile), direct.remote("random.bin")) > 0 &&
            direct.timed(kFileStore, fileUrl(imageFile), direct.remote("image.bin")) > 0;
  }
};

/// Times ours and the baseline in turn, the order swapping every iteration;
/// reports ours as the iteration time and the ratios (ours / baseline, or
/// baseline / ours with speed) as counters.
template <typename Ours, typename Baseline>
void alternate(benchmark::State& state, Ours ours, Baseline baseline, bool speed, size_t bytes) {
  std::vector<double> ratios;
  bool oursFirst = false;
  for (auto _ : state) {
    oursFirst = !oursFirst;
    double a = -1, b = -1;
    if (oursFirst) {
      a = ours();
      b = baseline();
    } else {
      b = baseline();
      a = ours();
    }
    if (a <= 0 || b <= 0) return state.SkipWithError("a transfer failed");
    ratios.push_back(speed ? b / a : a / b);
    state.SetIterationTime(a / 1000.0);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio_median"] =
      ratios.size() % 2 ? ratios[ratios.size() / 2] : 0.5 * (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]);
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
  state.counters["MB_per_s"] =
      benchmark::Counter(double(bytes) / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
}

double bareCopy(Bench& bench) {
  const std::string copy = bench.home.path() + "/copy.bin";
  const double start = nowMs();
  sockaddr_in address;
  pid_t child = -1;
  if (!startReceiver(copy, kRandomSize, address, child, true)) return -1;
  const bool ok = sendFile(address, bench.randomFile);
  int status = 0;
  ::waitpid(child, &status, 0);
  return ok ? nowMs() - start : -1;
}

void RetrieveVsBareCopy(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  Client& c = bench->direct;
  const Url local = fileUrl(bench->home.path() + "/back.bin");
  alternate(
      state, [&] { return c.timed(kFileRetrieve, c.remote("random.bin"), local); }, [&] { return bareCopy(*bench); },
      true, kRandomSize);
}
BENCHMARK(RetrieveVsBareCopy)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoreVsBareCopy(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  Client& c = bench->direct;
  alternate(
      state, [&] { return c.timed(kFileStore, fileUrl(bench->randomFile), c.remote("stored.bin")); },
      [&] { return bareCopy(*bench); }, true, kRandomSize);
}
BENCHMARK(StoreVsBareCopy)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void CompressedVsPlain(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  const bool retrieve = state.range(0) != 0;
  const bool image = state.range(1) != 0;
  Client* c = state.range(2) ? bench->slowClient() : &bench->direct;
  if (!c) return state.SkipWithError("plindor could not be reached through the relay");
  const std::string name = image ? "image.bin" : "random.bin";
  const Url local = fileUrl(bench->home.path() + "/back.bin");
  const Url source = retrieve ? c->remote(name) : fileUrl(image ? bench->imageFile : bench->randomFile);
  const Url destination = retrieve ? local : c->remote("stored.bin");
  const uint32_t plain = retrieve ? kFileRetrieve : kFileStore;
  const uint32_t compressed = retrieve ? kFileRetrieveCompressed : kFileStoreCompressed;
  alternate(
      state, [&] { return c->timed(compressed, source, destination); },
      [&] { return c->timed(plain, source, destination); }, false, image ? kImageSize : kRandomSize);
}
BENCHMARK(CompressedVsPlain)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CompressedVsPlain)
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  Bench& bench = Bench::get();
  bench.slow.disconnect();
  bench.relay.stop();
  bench.direct.disconnect();
  bench.plindor.reset();  // stops it
  return 0;
}
