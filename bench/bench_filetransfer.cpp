// links: remote
//
// Remote file operations against a running plindor over loopback, as the
// application runs them (FileTransferTask on a subscribed client link):
//   Store/0, Store/1        a 16 MB file stored plain ("Stor") and
//                           compressed ("ZStr"); plindor writes it to disk
//   Retrieve/0, Retrieve/1  the same file retrieved plain ("Retr") and
//                           compressed ("ZRtr") into a local file
//   BareTcpCopy             the baseline of the same run: the same 16 MB
//                           read from the local file, sent over one loopback
//                           TCP connection to a child process that writes
//                           them to a file in the same folder, and confirmed
// Counter "MB_per_s" is the throughput; the ratios printed at the end are
// the baseline's time divided by each operation's time (its throughput as a
// fraction of the bare copy's; goal at least 0.5). The file is random, so
// compression gains nothing and only costs.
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

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/baretcpcopy.h"
#include "bench/support/ratioreporter.h"
#include "core/corelibrary.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"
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

constexpr size_t kFileSize = 16 * 1024 * 1024;

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Url fileUrl(const std::string& path) {
  Url url;
  (void)url.fromPosixPath(path.c_str(), 1);
  return url;
}

/// plindor, a client link subscribed to it, and the 16 MB file.
class Bench : public IServerListener {
 public:
  /// The one bench (made on first use, kept to the end of the program).
  static Bench& get() {
    static Bench* bench = new Bench;
    return *bench;
  }
  /// The bench when plindor is reachable, else null.
  static Bench* instance() { return get().ready ? &get() : nullptr; }

  ObjectReference<FileTransferTask> task(uint32_t code, const Url& source, const Url& destination) {
    auto t = makeObject<FileTransferTask>(code, root->getLinkId(), source, destination);
    t->setFileTransferManager(&network->getFileTransferManager());
    return t;
  }
  Url remote(const char* path) const {
    return Url(String(("zelnet://" + std::to_string(serverId) + "/" + path).c_str()));
  }
  /// Runs a prepared task to its end; true when it completed.
  bool finish(FileTransferTask& t) {
    ObjectReference<IAsyncOperation> done = t.run(nullptr);
    if (!done) return false;
    const double deadline = nowMs() + 60000;
    while (done->getState() == IAsyncOperation::kStarted && nowMs() < deadline) {
      network->pump();
      if (done->getState() != IAsyncOperation::kStarted) break;
      network->wait(5);
    }
    return done->getState() == IAsyncOperation::kCompleted;
  }

  void serverAvailable(uint32_t id, const ServerInfo& info) override {
    if (std::string(info.deviceType ? info.deviceType : "") == "SPK" && !serverId) serverId = id;
  }
  void serverUnavailable(uint32_t) override {}
  void serverChanged(uint32_t) override {}

  TestHome home{"dovrin-bench-files"};
  std::string localFile;
  std::unique_ptr<NetworkManager> network;
  std::unique_ptr<PlindorProcess> plindor;
  ObjectReference<ClientRootComponent> root;
  uint32_t serverId = 0;
  bool ready = false;

 private:
  Bench() {
    CoreLibrary::registerLibrary();
    ParamsLibrary::registerLibrary();
    PersistenceLibrary::registerLibrary();
    RemoteLibrary::registerLibrary();
    std::string data(kFileSize, '\0');
    std::mt19937 rng(7);
    for (char& c : data) c = static_cast<char>(rng());
    localFile = home.path() + "/sixteen.bin";
    std::ofstream(localFile, std::ios::binary) << data;

    const uint16_t base = freePortRange(38000, 300, 10);
    Settings settings;
    settings.portBase = base;
    settings.portCount = 6;
    settings.clientPortCount = 4;
    network = std::make_unique<NetworkManager>(settings);
    network->setReportFunction([](void*, const char*) {}, nullptr);
    plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor");
    plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(base));
    plindor->setEnvironment("ZELNET_PORT_COUNT", "6");
    plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    if (!plindor->start({"QV410"}) || network->addServerListener(this) != 0 || network->start(0) != 0) return;
    const double deadline = nowMs() + 10000;
    while (!serverId && nowMs() < deadline) {
      network->wait(10);
      network->pump();
    }
    root = makeObject<ClientRootComponent>(String(), network.get(), &network->getFileTransferManager());
    if (!serverId || !root->subscribe(serverId)) return;
    while (plindor->output().find("attached to server") == std::string::npos && nowMs() < deadline) {
      network->wait(10);
      network->pump();
    }
    // A first store, so that every retrieve finds the file.
    auto store = task(kFileStore, fileUrl(localFile), remote("sixteen.bin"));
    ready = store->prepare() && finish(*store);
  }
};

void Store(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  const uint32_t code = state.range(0) ? kFileStoreCompressed : kFileStore;
  for (auto _ : state) {
    auto store = bench->task(code, fileUrl(bench->localFile), bench->remote("stored.bin"));
    if (!store->prepare() || !bench->finish(*store)) return state.SkipWithError("the store failed");
  }
  state.counters["MB_per_s"] =
      benchmark::Counter(double(kFileSize) / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Store)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void Retrieve(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  const uint32_t code = state.range(0) ? kFileRetrieveCompressed : kFileRetrieve;
  const std::string local = bench->home.path() + "/back.bin";
  for (auto _ : state) {
    auto retrieve = bench->task(code, bench->remote("sixteen.bin"), fileUrl(local));
    if (!retrieve->prepare() || !bench->finish(*retrieve)) return state.SkipWithError("the retrieve failed");
  }
  state.counters["MB_per_s"] =
      benchmark::Counter(double(kFileSize) / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Retrieve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BareTcpCopy(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("plindor could not be reached");
  const std::string copy = bench->home.path() + "/copy.bin";
  for (auto _ : state) {
    sockaddr_in address;
    pid_t child = -1;
    if (!startReceiver(copy, kFileSize, address, child)) return state.SkipWithError("no socket");
    const bool ok = sendFile(address, bench->localFile);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ok) return state.SkipWithError("the bare copy failed");
  }
  state.counters["MB_per_s"] =
      benchmark::Counter(double(kFileSize) / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BareTcpCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  // Throughput as a fraction of the bare copy's: the bare copy's time over
  // each operation's.
  std::printf("\nThroughput against the bare TCP copy of the same run (goal >= 0.5):\n");
  for (const char* name : {"Store/0/min_time:2.000/real_time", "Store/1/min_time:2.000/real_time",
                           "Retrieve/0/min_time:2.000/real_time", "Retrieve/1/min_time:2.000/real_time"}) {
    const double r = reporter.ratio(name, "BareTcpCopy/min_time:2.000/real_time");
    if (r > 0) std::printf("  %-40s %.2f\n", name, 1.0 / r);
  }
  Bench& bench = Bench::get();
  if (bench.root) bench.root->unsubscribe(true);
  bench.network->pump();
  bench.network->stop();
  bench.plindor.reset();  // stops it
  return 0;
}
