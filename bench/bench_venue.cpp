// links: rooms nlohmann_json::nlohmann_json
//
// A venue of 200 speakers in 20 rooms (each position with a stored settings
// snapshot of about 160 values) saved and loaded, against a general JSON
// library writing and parsing the same document. Each pair alternates run by
// run (random interleaving, on by default); the program prints the
// median and range of the per-run ratios (goal: at most 1.5).
//
//   BM_VenueSaveLoad / BM_JsonLibrary: the venue saved through the JSON
//   archive into memory (sized as for rewriting its file) and loaded from it into a venue (its rooms, groups
//   and positions made) / the library parsing the text and writing it again.
//   BM_VenueFile / BM_JsonLibraryFile: the same through the venue file: saved
//   (replaced whole) with its cache file, read and loaded / the library's
//   text replaced the same way, read and parsed.
//
// BM_AutosaveIdleMinute: one minute of autosave ticks (every 3000 ms of a
// clock the benchmark moves) on an unchanged venue of that size: the CPU
// time per idle minute, printed as a share of one core (goal: under 0.01 %),
// and the files written (goal: none).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench/support/ratioreporter.h"
#include "bench/support/speakerlibraries.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/kernel/systemclock.h"
#include "rooms/files/venuefile.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/roomslibrary.h"
#include "tests/support/testhome.h"

namespace {

constexpr int kRooms = 20;
constexpr int kSpeakersPerRoom = 10;
int64_t gNow = 1000000;

void fillSettings(Attributes& stored, int seed) {
  char name[32];
  const char* components[] = {"line", "eq", "limiter", "output"};
  for (int c = 0; c < 4; ++c) {
    auto list = makeObject<Attributes>();
    for (int p = 0; p < 40; ++p) {
      std::snprintf(name, sizeof name, "param%d", p);
      if (p % 3 == 0)
        list->setAttribute(CString(name), Variant(-12.5 + p * 0.37 + seed), 0);
      else if (p % 3 == 1)
        list->setAttribute(CString(name), Variant(static_cast<int64_t>(p * seed % 97)), 0);
      else
        list->setAttribute(CString(name), Variant(String("preset")), 0);
    }
    (void)stored.storeObject(CString(components[c]), list.get(), false);
  }
}

struct Scene {
  TestHome home{"bench-venue"};
  ObjectReference<VenueManager> manager;
  ObjectReference<Venue> venue = makeObject<Venue>();
  ObjectReference<Venue> target = makeObject<Venue>();
  std::string text;

  Scene() {
    venue->setVenueName(String("Arena"));
    for (int r = 0; r < kRooms; ++r) {
      SpeakerRoom* room = venue->newRoom(false);
      auto* tops = static_cast<SpeakerGroup*>(room->getGroups().at(0));
      for (int s = 0; s < kSpeakersPerRoom; ++s) {
        auto p = makeObject<SpeakerPosition>();
        p->setSpeakerID(String(("SN-" + std::to_string(r * 100 + s)).c_str()));
        p->setLocation(s * 80, r * 10);
        fillSettings(p->getStoredSettings(), r + s);
        (void)tops->addPosition(p.get());
      }
    }
    text = save(*venue);
    manager = makeObject<VenueManager>();
    (void)manager->saveVenue(manager->venueUrl(*venue), *venue, true);  // the folders exist from here on
  }

  /// The venue's document as the venue file gets it (sized for a file of
  /// sizeHint bytes, as a rewrite of the venue's file is).
  static std::string save(const Venue& v, int64_t sizeHint = 0) {
    auto list = makeObject<Attributes>();
    Storage storage(*list);
    (void)v.save(storage);
    auto stream = VenueFile::serialize(*list, sizeHint);
    return std::string(static_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getLength()));
  }
};

/// What the run loop delivers after each pass: the messages the rooms post.
void deliverPosted() {
  for (int round = 0; round < 16 && SignalHandler::instance().pump() > 0; ++round) {
  }
}

Scene& scene() {
  static Scene s;
  return s;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string pathOf(const Url& url) {
  String native;
  (void)url.getNativePath(native);
  std::string out;
  for (int32_t i = 0; i < native.length(); ++i) out += static_cast<char>(native.charAt(i));
  return out;
}

void BM_VenueSaveLoad(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    std::string text = Scene::save(*s.venue, static_cast<int64_t>(s.text.size()));
    auto list = makeObject<Attributes>();
    if (!VenueFile::parse(text.data(), text.size(), *list)) state.SkipWithError("parse");
    Storage storage(*list);
    (void)s.target->load(storage);
    benchmark::DoNotOptimize(s.target->countPositions());
    deliverPosted();
  }
}
BENCHMARK(BM_VenueSaveLoad)->Unit(benchmark::kMillisecond)->Repetitions(9);

// The two halves alone (for where the time goes).
void BM_VenueSaveOnly(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) benchmark::DoNotOptimize(Scene::save(*s.venue, static_cast<int64_t>(s.text.size())).size());
}
BENCHMARK(BM_VenueSaveOnly)->Unit(benchmark::kMillisecond);

void BM_VenueParseOnly(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    auto list = makeObject<Attributes>();
    benchmark::DoNotOptimize(VenueFile::parse(s.text.data(), s.text.size(), *list));
  }
}
BENCHMARK(BM_VenueParseOnly)->Unit(benchmark::kMillisecond);

void BM_VenueLoadOnly(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    state.PauseTiming();
    auto list = makeObject<Attributes>();
    (void)VenueFile::parse(s.text.data(), s.text.size(), *list);
    state.ResumeTiming();
    Storage storage(*list);
    (void)s.target->load(storage);
    deliverPosted();
  }
}
BENCHMARK(BM_VenueLoadOnly)->Unit(benchmark::kMillisecond);

void BM_JsonLibrary(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(s.text);
    std::string text = document.dump(1, '\t');
    benchmark::DoNotOptimize(text.size());
  }
}
BENCHMARK(BM_JsonLibrary)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_VenueFile(benchmark::State& state) {
  Scene& s = scene();
  const Url url = s.manager->venueUrl(*s.venue);
  for (auto _ : state) {
    (void)s.manager->saveVenue(url, *s.venue, true);
    (void)s.manager->loadVenueFile(*s.target, url);
    benchmark::DoNotOptimize(s.target->countPositions());
    deliverPosted();
  }
}
BENCHMARK(BM_VenueFile)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_JsonLibraryFile(benchmark::State& state) {
  Scene& s = scene();
  const std::string path = pathOf(s.manager->venueUrl(*s.venue)) + ".library";
  const FileLocation location = FileLocation::fromPosixPath(path, false);
  const std::string cache = path + ".cache";
  const FileLocation cacheLocation = FileLocation::fromPosixPath(cache, false);
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(s.text);
    std::string text = document.dump(1, '\t');
    (void)FileReplacer::replace(location, text.data(), text.size());
    const std::string summary = R"({"numGroups":20,"numSpeakers":200,"name":"Arena","id":"{X}"})";
    (void)FileReplacer::replace(cacheLocation, summary.data(), summary.size());
    nlohmann::json back = nlohmann::json::parse(readAll(path), nullptr, false);
    if (back.is_discarded()) state.SkipWithError("read back");
    benchmark::DoNotOptimize(back.size());
  }
}
BENCHMARK(BM_JsonLibraryFile)->Unit(benchmark::kMillisecond)->Repetitions(9);

int gFilesWritten = -1;

void BM_AutosaveIdleMinute(benchmark::State& state) {
  Scene& s = scene();
  VenueManager& manager = *s.manager;
  Venue& current = *manager.getActiveVenue();
  {
    Storage storage(*[&] {
      auto list = makeObject<Attributes>();
      (void)VenueFile::parse(s.text.data(), s.text.size(), *list);
      return list.detach();
    }());
    (void)current.load(storage);
  }
  manager.setShowVenue(true);
  const std::string file = pathOf(manager.venueUrl(current));
  std::filesystem::remove(file);
  for (auto _ : state)
    for (int tick = 0; tick < 20; ++tick) {
      gNow += VenueManager::kAutosaveMs;
      manager.autosave();
    }
  gFilesWritten = std::filesystem::exists(file) ? 1 : 0;
}
BENCHMARK(BM_AutosaveIdleMinute)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  if (!registerSpeakerLibraries()) return 1;
  RoomsLibrary::registerLibrary();
  SystemClock::setSource([] { return gNow; });
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  std::printf("\nDocument: %zu bytes, %d rooms, %d speakers\n", scene().text.size(), kRooms, kRooms * kSpeakersPerRoom);
  reporter.printRatioSpread("venue save and load against the JSON library; goal <= 1.5",
                            {{"BM_VenueSaveLoad", "BM_JsonLibrary"}, {"BM_VenueFile", "BM_JsonLibraryFile"}});
  auto it = reporter.cpuRepetitions.find("BM_AutosaveIdleMinute");
  if (it != reporter.cpuRepetitions.end() && !it->second.empty()) {
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    // Microseconds of CPU per idle minute, as a share of one core.
    std::printf(
        "Autosave of an unchanged venue: %.3f us CPU per idle minute = %.6f %% of a core [%.6f .. %.6f] "
        "(goal < 0.01 %%); files written: %d\n",
        v[v.size() / 2], v[v.size() / 2] / 60e6 * 100, v.front() / 60e6 * 100, v.back() / 60e6 * 100, gFilesWritten);
  }
  return 0;
}
