// links: rooms
//
// One drag step of a group EQ gain pushed to every live member of a room
// (16, 64 and 200 speakers, each a speaker item on a network stand-in that
// counts the value records it is given), until the last member's 'VP'
// record is sent, against setting the same members' parameters directly
// (the same records sent). Rounds alternate ours and the baseline; the
// figures are the median and range of the per-round ratios (goal: at most
// 1.5, linear in members: us_per_member about constant) and the time per
// member.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "bench/support/speakerlibraries.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/inetworkmanager.h"
#include "protocol/protocolrecords.h"
#include "remote/network/serverdescription.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/roomslibrary.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kGain = "line/ch1/eq/eqgain1";

/// The network library as the speaker roots use it, counting the value
/// records sent; nothing leaves the process.
class CountingNetwork final : public INetworkManager, public IFileTransferManager {
 public:
  int64_t valueRecords = 0;

  int32_t start(int32_t) override { return 0; }
  void stop() override {}
  void setLocalName(const char*) override {}
  int32_t addServerListener(IServerListener*) override { return 0; }
  int32_t removeServerListener(IServerListener*) override { return 0; }
  int32_t addErrorListener(IErrorListener*) override { return 0; }
  int32_t removeErrorListener(IErrorListener*) override { return 0; }
  int32_t getServerRecord(uint32_t, ServerRecord&) override { return -1; }
  void pump() override {}
  int32_t rescan(int32_t) override { return 0; }
  void simulateErrors() override {}
  int32_t addLinkHandler(uint32_t& linkId, IEventHandler*) override {
    linkId = nextLink_++;
    return 0;
  }
  int32_t removeLinkHandler(IEventHandler*) override { return 0; }
  int32_t openLink(uint32_t, uint32_t, int32_t, int32_t) override { return 0; }
  int32_t send(const PacketHeader* packet, int32_t) override {
    if (packet->code == kPacketVP) ++valueRecords;
    return 0;
  }
  int32_t defaultHandling(void*, const PacketHeader*) override { return 0; }
  void resume(int32_t) override {}
  void suspend(int32_t) override {}
  int32_t getPollDescriptors(pollfd*, int32_t) override { return 0; }
  int32_t getTimeout() override { return -1; }
  int32_t wait(int32_t) override { return 0; }

  int32_t handleRecord(void*, const PacketHeader*) override { return 0; }
  int32_t startRequest(const FileRequestPacket&, IFileTransferCallbacks*, bool) override { return -1; }
  int32_t cancel(IFileTransferCallbacks*) override { return 0; }
  int32_t endOfLink(uint32_t, int32_t) override { return 0; }

 private:
  uint32_t nextLink_ = 1;
};

struct Rig {
  CountingNetwork network;
  ObjectReference<SpeakerRoom> room = makeObject<SpeakerRoom>();
  std::vector<ObjectReference<SpeakerNetworkItem>> items;
  std::vector<IParameter*> memberGains;
  IParameter* groupGain = nullptr;

  explicit Rig(int members) {
    room->resetGroups();
    auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
    for (int i = 0; i < members; ++i) {
      auto d = makeObject<ServerDescription>();
      d->deviceType = String("SPK");
      d->name = String("KR7");
      char id[16];
      std::snprintf(id, sizeof id, "S%03d", i);
      d->identifier = String(id);
      d->serverId = 0x100 + i;
      auto item = makeObject<SpeakerNetworkItem>(d.get(), &network, &network);
      auto position = makeObject<SpeakerPosition>();
      position->setSpeaker(item.get(), false);
      (void)tops->addPosition(position.get());
      memberGains.push_back(item->getSpeakerComponent()->findParameterByPath(CString(kGain)));
      items.push_back(std::move(item));
    }
    groupGain = room->getGroupSettings()->findParameterByPath(CString(kGain));
    // What setting up posted (and pushes) is delivered before the rounds.
    while (SignalHandler::instance().pump() > 0) {
    }
  }
};

/// The CPU time of this thread in microseconds: the machine may be shared,
/// and time spent waiting for a core is neither ours nor the baseline's.
double threadUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_GroupDragStep(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Rig rig(members);
  constexpr int kStepsPerRound = 20;
  std::vector<double> ratios;
  double oursTotal = 0;
  int64_t oursSteps = 0;
  double step = 0.1;
  auto deliver = [] {
    // A block's change reaches the group (and a member's its observers) as
    // a posted "changed", which the run loop delivers next.
    while (SignalHandler::instance().pump() > 0) {
    }
  };
  // Ours: the group's gain moves; the room pushes it to every member.
  auto ours = [&] {
    for (int s = 0; s < kStepsPerRound; ++s) {
      rig.groupGain->setValue(Variant((step += 0.1)), true);
      deliver();
    }
  };
  // Baseline: the same values set on the members directly.
  auto direct = [&] {
    for (int s = 0; s < kStepsPerRound; ++s) {
      const Variant value((step += 0.1));
      for (IParameter* gain : rig.memberGains) gain->setValue(value, true);
      deliver();
    }
  };
  auto timed = [&](const std::function<void()>& run) {
    const int64_t before = rig.network.valueRecords;
    const double t0 = threadUs();
    run();
    const double us = threadUs() - t0;
    if (rig.network.valueRecords - before != int64_t{kStepsPerRound} * members) state.SkipWithError("records");
    if (step > 10) step = -10;
    return us;
  };
  int64_t round = 0;
  for (auto _ : state) {
    // Alternated, so neither side always finds the caches warmed by the other.
    double oursUs = 0, directUs = 0;
    if (round++ % 2 == 0) {
      oursUs = timed(ours);
      directUs = timed(direct);
    } else {
      directUs = timed(direct);
      oursUs = timed(ours);
    }
    ratios.push_back(oursUs / directUs);
    oursTotal += oursUs;
    oursSteps += kStepsPerRound;
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
  state.counters["us_per_step"] = oursTotal / static_cast<double>(oursSteps);
  state.counters["us_per_member"] = oursTotal / static_cast<double>(oursSteps) / members;
}
BENCHMARK(BM_GroupDragStep)->Arg(16)->Arg(64)->Arg(200)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  TestHome home("bench-groupsettings");
  if (!registerSpeakerLibraries()) return 1;
  RoomsLibrary::registerLibrary();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
