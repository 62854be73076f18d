// links: speakers
//
// A firmware update's upload as the application runs it: a package with a
// 64 MB image, already checked, sent by the "firmwareupdate" blocks of 1, 4
// and 16 simulated speakers at once (plindor processes, found and
// subscribed through the speaker list), while the run loop turns.
//
//   UploadVsBareCopy/N  each iteration times, in alternating order, the
//                       upload to N speakers (from "execute" until every
//                       speaker has the three files) and the baseline: the
//                       same 64 MB read from the image file and sent over N
//                       loopback TCP connections at once (a thread each) to
//                       N child processes that each store the file as
//                       plindor does (a temporary file beside it, synced,
//                       renamed over the name, the folder synced) and then
//                       confirm. Counters: ratio_median, ratio_min,
//                       ratio_max (upload time / bare copy time; goal <=
//                       1.5) and loop_late_ms, the most a 10 ms timer of the
//                       run loop fired late during the uploads (goal < 50).
//   PackageCheck        the check of the 64 MB package (its MD5), which an
//                       update of several speakers pays once.
//
// plindor runs from ../bin beside this program's folder, with its data in a
// temporary folder and a discovery port range of its own. BENCH_REPORT=1
// prints the network library's reports and, after a failed upload, what
// the plindors printed.

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "appshell/timers/idletimer.h"
#include "bench/support/baretcpcopy.h"
#include "bench/support/ratioreporter.h"
#include "bench/support/speakerlibraries.h"
#include "core/text/utf8.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "speakers/firmware/firmwarepackagecheck.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/support/freeports.h"
#include "tests/support/md5hex.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

namespace {

constexpr size_t kImageSize = 64 * 1024 * 1024;
constexpr int kMaxSpeakers = 16;

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// A timer of the run loop every 10 ms that keeps how late it fired at most.
class LatenessProbe final : public IdleTimer {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void onTimer() override {
    const int64_t now = SystemClock::now();
    worst = std::max(worst, now - due);
    due = now + 10;
  }
  void begin() {
    worst = 0;
    due = SystemClock::now() + 10;
    start(10);
  }
  int64_t worst = 0;
  int64_t due = 0;
};

/// The plindors, the speaker list and the package.
class Bench {
 public:
  static Bench& get() {
    static Bench* bench = new Bench;
    return *bench;
  }
  static Bench* instance() { return get().ready ? &get() : nullptr; }

  /// Runs the upload on the first n speakers; its time in ms (negative when
  /// it failed). The devices are started afterwards, outside the time.
  double upload(int n, LatenessProbe& probe) {
    for (int i = 0; i < n; ++i) clearStore(i);
    probe.begin();
    const double start = nowMs();
    for (int i = 0; i < n; ++i)
      updates[size_t(i)]
          ->getParams()
          .findParameterByTag(FirmwareUpdateComponent::kExecute)
          ->setValue(Variant(int32_t(1)), true);
    auto uploaded = [&] {
      for (int i = 0; i < n; ++i) {
        FirmwareUpdateComponent* u = updates[size_t(i)];
        if (u->isBusy() && u->getTransfer()) return false;  // still uploading
      }
      return true;
    };
    const bool done = RunLoop::instance().runUntil(uploaded, 120000);
    const double time = nowMs() - start;
    probe.stop();
    (void)RunLoop::instance().runUntil(
        [&] {
          for (int i = 0; i < n; ++i)
            if (updates[size_t(i)]->isBusy()) return false;
          return true;
        },
        30000);
    bool all = done;
    for (int i = 0; i < n; ++i) {
      Variant v;
      all = all && updates[size_t(i)]->getParams().findParameterByTag(7)->getValue(v).asInt() ==
                       FirmwareUpdateComponent::kUpdateInProgress;
      std::error_code ec;
      all = all && std::filesystem::file_size(stores[size_t(i)] + "/DFU/upgrade.bin", ec) == kImageSize;
      if (!all) {
        Variant title;
        updates[size_t(i)]->getParams().findParameterByTag(1)->getValue(title);
        std::fprintf(stderr, "upload to speaker %d failed (%s): %s\n", i, done ? "ended" : "timed out",
                     toUtf8(title.asString()).c_str());
        if (std::getenv("BENCH_REPORT"))
          for (const auto& p : plindors) std::fprintf(stderr, "%s\n", p->output().c_str());
        break;
      }
    }
    return all ? time : -1;
  }

  /// The baseline for n devices; its time in ms (negative when it failed).
  double bareCopy(int n);

  TestHome home{"dovrin-bench-firmware"};
  std::string image;
  std::unique_ptr<Korvalis::ZEL::NetworkManager> network;
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  ObjectReference<SpeakerNetworkManager> speakers;
  std::vector<FirmwareUpdateComponent*> updates;  // lent: the speakers' trees own them
  std::vector<std::string> stores;
  ItemView* view = nullptr;
  bool ready = false;

 private:
  Bench() {
    if (!registerSpeakerLibraries() || !FirmwareUpdateComponent::addFactory()) return;
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));

    std::string bytes(kImageSize, '\0');
    std::mt19937 rng(7);
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string upgrade = home.path() + "/home/docs/Korvalis/Dovrin Control/DFU/bench/upgrade";
    std::filesystem::create_directories(upgrade);
    image = upgrade + "/upgrade.bin";
    std::ofstream(image, std::ios::binary) << bytes;
    std::ofstream(upgrade + "/fw-local-upgrade.sh", std::ios::binary) << "#!/bin/sh\n";
    std::ofstream(upgrade + "/fw-local-upgrade.md5", std::ios::binary) << md5Hex(bytes) << "  upgrade.bin\n";

    const uint16_t base = freePortRange(36000, 300, 10);
    Korvalis::ZEL::Settings settings;
    settings.portBase = base;
    settings.portCount = kMaxSpeakers + 4;
    settings.clientPortCount = 4;
    network = std::make_unique<Korvalis::ZEL::NetworkManager>(settings);
    network->setReportFunction(
        [](void*, const char* text) {
          if (std::getenv("BENCH_REPORT")) std::fprintf(stderr, "zelnet: %s\n", text);
        },
        nullptr);
    for (int i = 0; i < kMaxSpeakers; ++i) {
      auto plindor = std::make_unique<PlindorProcess>(home.path() + "/plindor" + std::to_string(i));
      plindor->setEnvironment("ZELNET_PORT_BASE", std::to_string(base));
      plindor->setEnvironment("ZELNET_PORT_COUNT", std::to_string(kMaxSpeakers + 4));
      plindor->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
      // A machine busy with other work may starve a client's keep-alives
      // for seconds; the bench times the transfers, not that.
      plindor->setEnvironment("PLINDOR_CLIENT_TIMEOUT_MS", "60000");
      if (!plindor->start({"KR7"})) return;
      plindors.push_back(std::move(plindor));
    }
    (void)DFUInspector::instance();  // made at start, before any speaker's tree
    speakers = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    speakers->startDiscovery();
    if (!RunLoop::instance().runUntil(
            [&] {
              for (const auto& p : plindors)
                if (p->output().find("attached to server") == std::string::npos) return false;
              // Subscribed first, listed once the item is complete.
              return speakers->countSpeakerItems() == kMaxSpeakers;
            },
            30000))
      return;
    for (int32_t i = 0; i < speakers->countSpeakerItems(); ++i) {
      SpeakerNetworkItem* item = speakers->getSpeakerItem(i);
      Component* child = item->getSpeakerComponent()->findChildComponent(String("firmwareupdate"));
      if (!child || !child->canCast(&FirmwareUpdateComponent::kClassInfo)) return;
      updates.push_back(static_cast<FirmwareUpdateComponent*>(child));
      const std::string id = " server " + std::to_string(item->getSpeakerRoot()->getServerId());
      for (size_t p = 0; p < plindors.size(); ++p)
        if (plindors[p]->output().find(id) != std::string::npos)
          stores.push_back(plindors[p]->getDataFolder() + "/Korvalis/Vemla/Files/444444444");
    }
    if (updates.size() != size_t(kMaxSpeakers) || stores.size() != updates.size()) return;

    // The package selected in the DFU list, and checked once.
    DFUInspector* inspector = DFUInspector::instance();
    inspector->refresh();
    view = ItemView::create(Rect{0, 0, 200, 400}, 20);
    view->setModel(&inspector->getList());
    view->selectRow(0, true);
    Url upgradeFolder;
    if (!inspector->getSelectedUpgradeFolder(upgradeFolder)) return;
    auto check = inspector->checkPackage(upgradeFolder);
    if (!RunLoop::instance().runUntil([&] { return check->isFinished(); }, 30000)) return;
    ready = check->getState() == FirmwarePackageCheck::kPassed;
  }

  /// The files of the last upload go (the store's folder stays, as a
  /// device's would).
  void clearStore(int i) {
    std::error_code ec;
    for (const char* name : {"/fw-local-upgrade.sh", "/fw-local-upgrade.md5", "/DFU/upgrade.bin"})
      std::filesystem::remove(stores[size_t(i)] + name, ec);
  }
};

double Bench::bareCopy(int n) {
  std::vector<sockaddr_in> addresses(static_cast<size_t>(n));
  std::vector<pid_t> children;
  bool started = true;
  for (int i = 0; i < n && started; ++i) {
    pid_t child = -1;
    started = startReceiver(home.path() + "/copy" + std::to_string(i) + ".bin", kImageSize, addresses[size_t(i)], child,
                            true);
    if (started) children.push_back(child);
  }
  const double start = nowMs();
  std::vector<char> results(static_cast<size_t>(n), 0);
  std::vector<std::thread> senders;
  for (int i = 0; started && i < n; ++i)
    senders.emplace_back([&, i] { results[size_t(i)] = sendFile(addresses[size_t(i)], image) ? 1 : 0; });
  for (std::thread& t : senders) t.join();
  const double time = nowMs() - start;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  for (char r : results)
    if (!r) return -1;
  return time;
}

void UploadVsBareCopy(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("the plindors could not be reached");
  const int n = int(state.range(0));
  LatenessProbe probe;
  std::vector<double> ratios;
  int64_t late = 0;
  bool uploadFirst = false;
  for (auto _ : state) {
    uploadFirst = !uploadFirst;  // alternate run by run
    double upload = -1, bare = -1;
    if (uploadFirst) {
      upload = bench->upload(n, probe);
      bare = bench->bareCopy(n);
    } else {
      bare = bench->bareCopy(n);
      upload = bench->upload(n, probe);
    }
    if (upload < 0 || bare <= 0) return state.SkipWithError("an upload or the bare copy failed");
    late = std::max(late, probe.worst);
    ratios.push_back(upload / bare);
    state.SetIterationTime(upload / 1000.0);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
  state.counters["loop_late_ms"] = double(late);
  state.counters["MB_per_s"] =
      benchmark::Counter(double(kImageSize) * n / (1024 * 1024), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(UploadVsBareCopy)->Arg(1)->Arg(4)->Arg(16)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void PackageCheck(benchmark::State& state) {
  Bench* bench = Bench::instance();
  if (!bench) return state.SkipWithError("the plindors could not be reached");
  Url folder;
  (void)folder.fromPosixPath(std::filesystem::path(bench->image).parent_path().c_str(), UrlType::Folder);
  for (auto _ : state) {
    auto check = makeObject<FirmwarePackageCheck>(folder);
    check->runToEnd();
    if (check->getState() != FirmwarePackageCheck::kPassed) return state.SkipWithError("the check failed");
  }
}
BENCHMARK(PackageCheck)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  Bench& bench = Bench::get();
  if (bench.view) {
    bench.view->setModel(nullptr);
    bench.view->getNativeView()->release();
  }
  bench.updates.clear();
  if (bench.speakers) bench.speakers->stopDiscovery();
  bench.speakers.reset();
  bench.plindors.clear();  // stops them
  return 0;
}
