// links: speakers resources
//
// Speaker linking over loopback: eight KR7 plindors linked as one group
// (a master and seven slaves) and one unlinked KR7, all mirrored by one
// application speaker list; a second client reads back what each plindor
// holds.
//
// LinkedChange: the time from a change of the master's "line/ch1/delay"
// until the last of the eight plindors holds it (goal: under 50 ms).
// Baseline, alternated with it sample by sample: the time from the same
// change on the unlinked speaker until its one plindor holds it. Reports
// the median and range of both in ms and ratio = linked median / baseline
// median. Both include the reading client's view of the value, so the
// ratio is what linking adds over one speaker's own round trip.
//
// plindor runs from ../bin beside this program's folder, each with its own
// APPDATA and HOME in a temporary folder, on a discovery port range of its
// own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/speakerlibraries.h"
#include "core/values/variant.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/linking/speakerlinkhandler.h"
#include "speakers/linking/speakerlinkmanager.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr int kLinked = 8;
constexpr int kSamples = 40;
constexpr const char* kUnlinked = "UNLINKED";
constexpr const char* kPath = "line/ch1/delay";

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string serialOf(int i) { return "LINK-" + std::to_string(i); }

void pumpSignals() {
  while (SignalHandler::instance().pump() > 0) {
  }
}

struct Client {
  explicit Client(uint16_t portBase) {
    Settings settings;
    settings.portBase = portBase;
    settings.portCount = 12;
    settings.clientPortCount = 4;
    settings.probeIntervalMs = 250;
    network = std::make_unique<NetworkManager>(settings);
    list = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
    list->startDiscovery();
  }
  ~Client() {
    list->stopDiscovery();
    list.reset();
    pumpSignals();
  }
  SpeakerComponent* speaker(const std::string& serial) const {
    SpeakerNetworkItem* item = list->findItemBySpeakerId(String(serial.c_str()));
    return item ? item->getSpeakerComponent() : nullptr;
  }
  IParameter* delay(const std::string& serial) const {
    SpeakerComponent* s = speaker(serial);
    return s ? s->findParameterByPath(CString(kPath)) : nullptr;
  }
  bool holds(const std::string& serial, double value) const {
    IParameter* p = delay(serial);
    if (!p) return false;
    Variant v;
    p->getValue(v);
    return std::fabs(v.asDouble() - value) < 0.01;
  }
  bool ready(const std::string& serial) const {
    SpeakerComponent* s = speaker(serial);
    return s && s->getMeters().getAcceptedPackets() > 0;
  }

  std::unique_ptr<NetworkManager> network;
  ObjectReference<SpeakerNetworkManager> list;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void LinkedChange(benchmark::State& state) {
  if (!registerSpeakerLibraries()) {
    state.SkipWithError("component model");
    return;
  }
  TestHome home("dovrin-bench-linking");
  const uint16_t portBase = uint16_t(33000 + (::getpid() % 40) * 16);
  std::vector<std::unique_ptr<PlindorProcess>> plindors;
  std::vector<std::string> serials;
  for (int i = 0; i <= kLinked; ++i) {
    serials.push_back(i < kLinked ? serialOf(i) : std::string(kUnlinked));
    auto p = std::make_unique<PlindorProcess>(home.path() + "/" + serials.back());
    p->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    p->setEnvironment("ZELNET_PORT_COUNT", "12");
    p->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    p->setEnvironment("PLINDOR_EXIT_DELAY_MS", "100");
    p->setEnvironment("PLINDOR_SERIAL", serials.back());
    if (!p->start({"KR7"})) {
      state.SkipWithError("plindor does not start");
      return;
    }
    plindors.push_back(std::move(p));
  }
  {
    Client app(portBase);
    Client reader(portBase);
    SpeakerLinkManager* links = SpeakerLinkManager::instance();
    links->setSpeakerList(app.list.get());
    const bool up = RunLoop::instance().runUntil(
        [&] {
          for (const std::string& s : serials)
            if (!app.ready(s) || !reader.ready(s)) return false;
          return true;
        },
        20000);
    if (!up) {
      state.SkipWithError("the speakers were not all listed");
      return;
    }
    // The group as the devices would report it: every member's link id is
    // the master's id.
    for (int i = 0; i < kLinked; ++i)
      app.speaker(serialOf(i))->findParameter(CString("ctrl_id"))->fromString(String(serialOf(0).c_str()), false);
    pumpSignals();
    SpeakerLinkHandler* handler = links->findHandler(app.speaker(serialOf(0)));
    if (!handler || handler->countMembers() != kLinked) {
      state.SkipWithError("the group did not form");
      return;
    }

    std::vector<double> linked, baseline;
    bool ok = true;
    for (auto _ : state) {
      for (int sample = 0; sample < kSamples && ok; ++sample) {
        const double value = 10.0 + 5.0 * (sample % 40) + 0.5;
        // Baseline: one unlinked speaker's change to its own plindor.
        double start = nowMs();
        app.delay(kUnlinked)->setValue(Variant(value), true);
        ok = RunLoop::instance().runUntil([&] { return reader.holds(kUnlinked, value); }, 5000);
        baseline.push_back(nowMs() - start);
        // The master's change to the last of the group's plindors.
        start = nowMs();
        app.delay(serialOf(0))->setValue(Variant(value), true);
        ok = ok && RunLoop::instance().runUntil(
                       [&] {
                         for (int i = 0; i < kLinked; ++i)
                           if (!reader.holds(serialOf(i), value)) return false;
                         return true;
                       },
                       5000);
        linked.push_back(nowMs() - start);
      }
      state.SetIterationTime(median(linked) / 1000.0);
    }
    links->setSpeakerList(SpeakerNetworkManager::instance());
    while (links->countHandlers() > 0) (void)links->removeHandler(links->getHandler(0));
    if (!ok) {
      state.SkipWithError("a value did not arrive within 5 s");
      return;
    }
    const auto [lMin, lMax] = std::minmax_element(linked.begin(), linked.end());
    const auto [bMin, bMax] = std::minmax_element(baseline.begin(), baseline.end());
    state.counters["linked_median_ms"] = median(linked);
    state.counters["linked_min_ms"] = *lMin;
    state.counters["linked_max_ms"] = *lMax;
    state.counters["baseline_median_ms"] = median(baseline);
    state.counters["baseline_min_ms"] = *bMin;
    state.counters["baseline_max_ms"] = *bMax;
    state.counters["ratio"] = median(linked) / median(baseline);
  }
  for (auto& p : plindors) p->signal(SIGTERM);
  for (auto& p : plindors) {
    int code = 0;
    if (!p->wait(5000, code)) p->signal(SIGKILL);
  }
}

}  // namespace

BENCHMARK(LinkedChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
