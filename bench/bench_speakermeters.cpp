// links: speakers
//
// The meter path of 50 speakers for one second of their meter packets (each
// sends one every 20 ms, as plindor does): every packet decoded and routed
// to the speaker's meter holders, each speaker's periodic update run every
// 20 ms, and each speaker's main level meter repainted every 20 ms from its
// cached bitmaps. Against decoding the same packets alone, in the same run
// (repetitions alternate: --benchmark_enable_random_interleaving). Prints
// the CPU time per second of speaker traffic (so the share of a core) and
// the ratios of the CPU times, median and range.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "bench/support/speakerlibraries.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/views/nativeview.h"
#include "platform/gui/views/viewrenderer.h"
#include "platform/system/kernel/systemclock.h"
#include "protocol/protocolrecords.h"
#include "remote/protocol/meterpacketreader.h"
#include "speakers/components/dovrinspeakercomponent.h"

namespace {

using namespace Korvalis::ZEL;

constexpr int kSpeakers = 50;
constexpr int kFramesPerSecond = 50;  // one packet every 20 ms
constexpr int32_t kWidth = 12, kHeight = 200;

int64_t gNow = 1;

/// A 'levl' packet as a two-output speaker sends it: the main level (group
/// 0), two values per output (group 4) and the developer pair (group 9).
MeterPacket levelPacket(int frame, int speaker) {
  MeterPacket p;
  std::memset(&p, 0, sizeof p);
  p.header.code = kPacketBM;
  p.header.size = sizeof(MeterPacket);
  p.meterKind = 0x6C65766C;  // 'levl'
  p.valueCount = 7;
  p.groupCount = 3;
  p.groups[0] = {0, 0, 1};
  p.groups[1] = {4, 1, 4};
  p.groups[2] = {9, 5, 2};
  for (int i = 0; i < 7; ++i) p.values[i] = static_cast<uint8_t>(128 + 120 * std::sin(0.3 * frame + 0.7 * speaker + i));
  return p;
}

/// 50 speakers with their main meter on a window, and one second of their
/// packets.
struct Scene {
  std::vector<ObjectReference<SpeakerComponent>> speakers;
  std::vector<NativeView*> views;
  NativeView* window = new NativeView;
  std::vector<MeterPacket> packets;  // frame-major
  ObjectReference<IBitmap> frame = adoptReference(GetGraphicsHelper()->createBitmap(kWidth, kHeight, 0, 1.f));
  ObjectReference<IGraphics> port = adoptReference(GetGraphicsHelper()->createGraphics(frame.get()));

  Scene() {
    window->makeWindow(1.f);
    for (int s = 0; s < kSpeakers; ++s) {
      auto speaker = makeObject<DovrinSpeakerComponent>(String("DovrinK7Speaker"));
      (void)speaker->initialize(nullptr);
      auto made = ObjectReference<IUnknown>::adopt(
          speaker->createView(CString(SpeakerComponent::kMeterView), Variant(), Rect{0, 0, kWidth, kHeight}));
      auto native = queryReference<INativeView>(made.get());
      NativeView* view = native ? NativeView::from(native.get()) : nullptr;
      if (view) {
        window->addView(view);
        views.push_back(view);
      }
      speakers.push_back(std::move(speaker));
    }
    for (int f = 0; f < kFramesPerSecond; ++f)
      for (int s = 0; s < kSpeakers; ++s) packets.push_back(levelPacket(f, s));
  }
  ~Scene() {
    window->release();
    for (auto& speaker : speakers) (void)speaker->terminate();
  }
};

Scene& scene() {
  static Scene* made = new Scene;
  return *made;
}

void BM_MeterDecodeOnly(benchmark::State& state) {
  Scene& s = scene();
  float values[1024];
  for (auto _ : state)
    for (const MeterPacket& packet : s.packets) {
      int32_t count = 0;
      benchmark::DoNotOptimize(MeterPacketReader::getNormalizedValues(values, 1024, packet, count));
      benchmark::DoNotOptimize(values[0]);
    }
}
BENCHMARK(BM_MeterDecodeOnly)->Unit(benchmark::kMicrosecond);

void runSecond(Scene& s, bool repaint) {
  for (int f = 0; f < kFramesPerSecond; ++f) {
    gNow += 20;
    for (int i = 0; i < kSpeakers; ++i) s.speakers[i]->applyMeterPacket(s.packets[f * kSpeakers + i]);
    for (auto& speaker : s.speakers) speaker->onIdle();
    if (repaint)
      for (NativeView* view : s.views) ViewRenderer::renderInto(view, s.port.get());
  }
}

void BM_MeterBallisticsOnly(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) runSecond(s, false);
}
BENCHMARK(BM_MeterBallisticsOnly)->Unit(benchmark::kMicrosecond);

void BM_MeterWholePath(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) runSecond(s, true);
}
BENCHMARK(BM_MeterWholePath)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!registerSpeakerLibraries()) return 1;
  SystemClock::setSource([] { return gNow; });

  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  reporter.printRatioSpread(
      "CPU time, one second of 50 speakers' meter packets; goal: the whole path under 3x decoding",
      {{"BM_MeterWholePath", "BM_MeterDecodeOnly"}, {"BM_MeterBallisticsOnly", "BM_MeterDecodeOnly"}}, true);
  auto median = [&](const char* name) {
    auto it = reporter.cpuRepetitions.find(name);
    if (it == reporter.cpuRepetitions.end() || it->second.empty()) return -1.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // Times are in the benchmarks' unit (microseconds) per second of traffic.
  if (median("BM_MeterWholePath") >= 0)
    std::printf(
        "CPU share of one core for 50 speakers (goal under 5 %%): whole path %.2f %%, ballistics without "
        "repaint %.2f %%, decoding %.4f %%\n",
        median("BM_MeterWholePath") / 1e4, median("BM_MeterBallisticsOnly") / 1e4, median("BM_MeterDecodeOnly") / 1e4);
  return 0;
}
