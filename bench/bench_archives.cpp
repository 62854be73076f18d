// links: persistence nlohmann_json::nlohmann_json
//
// The JSON and UBJSON archives against a general JSON library on the same
// synchronisation-sized document (about 2,000 values). Each benchmark times
// both sides in the same loop and reports
// ratio = archive time / library time (goal: at most 1.5 for round trips;
// reading into Attributes at most 1.0).
//
// Archive side: write the Attributes tree through the archive into a memory
// stream and read it back into a new tree. Library side: parse the same
// document into the library's own tree and dump it again.
//
// Scaling: loading one list of 25k, 50k, 100k and 200k elements (an array of
// numbers, an object of numbered members, as a device could send them)
// against the library parsing the same bytes, and draining a queue of that
// length first in, first out against a std::deque. The program prints the
// time per element of each size against 25k, both sides measured in the
// same run (linear: 1.0 at every size, give or take what a larger working
// set costs both sides alike; quadratic: 8.0 at 200k).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/corelibrary.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/memorystreamobject.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/archives/ubjsonarchive.h"
#include "platform/text/jsonlibrary.h"

using nlohmann::json;

namespace {

// A speaker's state as it is synchronised: 16 components of 120 parameters
// (doubles, integers, short texts) plus per-band arrays.
Attributes* buildTree(int& values) {
  Attributes* root = new Attributes;
  char name[32];
  values = 0;
  for (int c = 0; c < 16; ++c) {
    Attributes* comp = new Attributes;
    for (int p = 0; p < 120; ++p) {
      std::snprintf(name, sizeof name, "param%d", p);
      switch (p % 4) {
        case 0:
          comp->setAttribute(name, Variant(-12.5 + p * 0.37 + c), 0);
          break;
        case 1:
          comp->setInt64(name, p * 1000 + c);
          break;
        case 2:
          comp->setAttribute(name, Variant(p * 0.25), 0);
          break;
        default:
          comp->setText(name, p % 8 == 3 ? "Linkwitz-Riley 24" : "on");
          break;
      }
      ++values;
    }
    AttributeQueue* bands = new AttributeQueue;
    for (int b = 0; b < 6; ++b, ++values) (void)bands->appendValue(Variant(20.0 * (b + 1) + 0.5), 0);
    Variant q;
    q.setObject(objectInterfaceOf(bands));
    comp->setAttribute("bands", q, IAttributeList::kAdopt);
    std::snprintf(name, sizeof name, "component%d", c);
    Variant v;
    v.setObject(objectInterfaceOf(comp));
    root->setAttribute(name, v, IAttributeList::kAdopt);
  }
  return root;
}

struct Fixture {
  Attributes* tree;
  int values = 0;
  std::string text;    // the archive's compact JSON text of the tree
  std::string binary;  // the archive's UBJSON of the tree

  Fixture() {
    CoreLibrary::registerLibrary();
    tree = buildTree(values);
    text = save(false);
    binary = save(true);
  }
  std::string save(bool ubjson) const {
    auto stream = makeObject<MemoryStreamObject>();
    bool ok = saveTo(ubjson, stream.get());
    std::string out(static_cast<const char*>(stream->getData()), stream->getLength());
    if (!ok) std::fprintf(stderr, "archive save failed\n");
    return out;
  }
  bool saveTo(bool ubjson, IStream* stream) const {
    if (ubjson) return UBJsonArchive(stream).saveAttributes(CString(), *tree);
    JsonArchive archive(stream);
    archive.setFlags(JsonArchive::kCompactText);  // as protocol messages are written
    return archive.saveAttributes(CString(), *tree);
  }
};

const Fixture& fixture() {
  static Fixture* f = new Fixture;
  return *f;
}

template <class Archive, class Library>
void measure(benchmark::State& state, Archive archiveSide, Library librarySide) {
  double archiveNs = 0, libraryNs = 0;
  std::vector<double> ratios;
  bool archiveFirst = false;
  for (auto _ : state) {
    // Alternated run by run, so that neither side always runs on what the
    // other left in the caches and the heap.
    archiveFirst = !archiveFirst;
    double a = 0, l = 0;
    auto time = [](auto&& side) {
      auto t0 = std::chrono::steady_clock::now();
      side();
      return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    };
    if (archiveFirst) {
      a = time(archiveSide);
      l = time(librarySide);
    } else {
      l = time(librarySide);
      a = time(archiveSide);
    }
    archiveNs += a;
    libraryNs += l;
    if (l > 0) ratios.push_back(a / l);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["values"] = fixture().values;
  state.counters["archive_us"] = archiveNs / n / 1000.0;
  state.counters["library_us"] = libraryNs / n / 1000.0;
  state.counters["ratio"] = libraryNs > 0 ? archiveNs / libraryNs : 0;
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
  }
}

// Writes the tree through the archive and reads it back into a new tree.
void archiveRoundTrip(bool ubjson) {
  const Fixture& f = fixture();
  auto stream = makeObject<MemoryStreamObject>();
  bool ok = f.saveTo(ubjson, stream.get());
  stream->seek(0, 0);
  auto back = makeObject<Attributes>();
  if (ubjson)
    ok = UBJsonArchive(stream.get()).loadAttributes(CString(), *back) && ok;
  else
    ok = JsonArchive(stream.get()).loadAttributes(CString(), *back) && ok;
  benchmark::DoNotOptimize(ok);
}

void BM_JsonArchiveRoundTrip(benchmark::State& state) {
  const Fixture& f = fixture();
  measure(
      state, [] { archiveRoundTrip(false); },
      [&f] {
        json doc = json::parse(f.text);
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
      });
}

// The same against the library's order-keeping tree, which keeps members in
// document order as an Attributes list does.
void BM_JsonArchiveRoundTripOrdered(benchmark::State& state) {
  const Fixture& f = fixture();
  measure(
      state, [] { archiveRoundTrip(false); },
      [&f] {
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(f.text);
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
      });
}

void BM_UBJsonArchiveRoundTrip(benchmark::State& state) {
  const Fixture& f = fixture();
  measure(
      state, [] { archiveRoundTrip(true); },
      [&f] {
        json doc = json::from_ubjson(f.binary);
        std::vector<std::uint8_t> out = json::to_ubjson(doc);
        benchmark::DoNotOptimize(out.data());
      });
}

// The halves on their own, for where the time goes.
void BM_JsonArchiveWrite(benchmark::State& state) {
  const Fixture& f = fixture();
  json doc = json::parse(f.text);
  measure(
      state,
      [&f] {
        auto stream = makeObject<MemoryStreamObject>();
        benchmark::DoNotOptimize(f.saveTo(false, stream.get()));
      },
      [&doc] {
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
      });
}

void BM_JsonArchiveRead(benchmark::State& state) {
  const Fixture& f = fixture();
  measure(
      state,
      [&f] {
        // The document where it lies, as the library parses it: a stream
        // over the text's own bytes (read only).
        auto stream =
            makeObject<MemoryStreamObject>(const_cast<char*>(f.text.data()), static_cast<int32_t>(f.text.size()));
        auto back = makeObject<Attributes>();
        benchmark::DoNotOptimize(JsonArchive(stream.get()).loadAttributes(CString(), *back));
      },
      [&f] {
        json doc = json::parse(f.text);
        benchmark::DoNotOptimize(doc.size());
      });
}

// The text library's parse alone, into a handler that keeps nothing: what
// the archive adds on top of it is the building of the Attributes tree.
class NullHandler final : public IAttributeHandler {
 public:
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  bool beginObject(const IString&) override { return true; }
  bool endObject(const IString&) override { return true; }
  bool beginArray(const IString&) override { return true; }
  bool endArray(const IString&) override { return true; }
  bool setValue(const char*, const VariantValue&) override { return true; }
  bool setValue(const IString&, const VariantValue&) override { return true; }
};

void BM_JsonParseEvents(benchmark::State& state) {
  const Fixture& f = fixture();
  measure(
      state,
      [&f] {
        auto stream = makeObject<MemoryStreamObject>();
        stream->write(f.text.data(), static_cast<int32_t>(f.text.size()));
        stream->seek(0, 0);
        NullHandler handler;
        benchmark::DoNotOptimize(JsonParse(stream.get(), &handler));
      },
      [&f] {
        json doc = json::parse(f.text);
        benchmark::DoNotOptimize(doc.size());
      });
}

// --- scaling ------------------------------------------------------------------

constexpr int kSizes[] = {25000, 50000, 100000, 200000};

// {"a":[0,1,2,...]} or {"k0":0,"k1":1,...} with n elements, as JSON text or
// (through the archive's converter) UBJSON.
std::string wideDocument(bool object, bool ubjson, int n) {
  std::string text = object ? "{" : "{\"a\":[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    if (object) text += "\"k" + std::to_string(i) + "\":";
    text += std::to_string(i % 100);
  }
  text += object ? "}" : "]}";
  if (!ubjson) return text;
  auto in = makeObject<MemoryStreamObject>();
  in->write(text.data(), static_cast<int32_t>(text.size()));
  auto out = makeObject<MemoryStreamObject>();
  if (!JsonArchive::convertJsonToUbjson(out.get(), in.get())) std::fprintf(stderr, "conversion failed\n");
  return std::string(static_cast<const char*>(out->getData()), out->getLength());
}

// The archive's load timed against the library's parse of the same bytes
// into its own tree, in the same loop: the library scales linearly, so the
// per-element times of both grow alike with the memory they touch.
void loadWide(benchmark::State& state, bool object, bool ubjson) {
  const int n = static_cast<int>(state.range(0));
  const std::string bytes = wideDocument(object, ubjson, n);
  double archiveNs = 0, libraryNs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      auto stream = makeObject<MemoryStreamObject>();
      stream->write(bytes.data(), static_cast<int32_t>(bytes.size()));
      stream->seek(0, 0);
      auto list = makeObject<Attributes>();
      bool ok = ubjson ? UBJsonArchive(stream.get()).loadAttributes(CString(), *list)
                       : JsonArchive(stream.get()).loadAttributes(CString(), *list);
      if (!ok) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(list.get());
    }
    auto t1 = std::chrono::steady_clock::now();
    {
      json doc = ubjson ? json::from_ubjson(bytes) : json::parse(bytes);
      benchmark::DoNotOptimize(doc.size());
    }
    auto t2 = std::chrono::steady_clock::now();
    archiveNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    libraryNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["archive_ns_per_element"] = archiveNs / runs / n;
  state.counters["library_ns_per_element"] = libraryNs / runs / n;
}

void BM_LoadWideArray(benchmark::State& state) { loadWide(state, false, false); }
void BM_LoadWideObject(benchmark::State& state) { loadWide(state, true, false); }
void BM_LoadWideArrayUBJson(benchmark::State& state) { loadWide(state, false, true); }
void BM_LoadWideObjectUBJson(benchmark::State& state) { loadWide(state, true, true); }

// Unqueuing every element of a queue in order, as objects are loaded from
// the lists a document holds; the baseline drains a std::deque of pointers.
void BM_DrainQueue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double archiveNs = 0, libraryNs = 0;
  for (auto _ : state) {
    auto list = makeObject<Attributes>();
    for (int i = 0; i < n; ++i) (void)list->queueAttribute(CString(), Variant(int64_t(i)), 0);
    std::deque<std::unique_ptr<int>> baseline;
    for (int i = 0; i < n; ++i) baseline.push_back(std::make_unique<int>(i));
    auto t0 = std::chrono::steady_clock::now();
    UnqueuedValue value;
    int taken = 0;
    while (list->unqueueAttribute(CString(), value)) ++taken;
    auto t1 = std::chrono::steady_clock::now();
    while (!baseline.empty()) baseline.pop_front();
    auto t2 = std::chrono::steady_clock::now();
    if (taken != n) state.SkipWithError("queue lost elements");
    archiveNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    libraryNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["archive_ns_per_element"] = archiveNs / runs / n;
  state.counters["library_ns_per_element"] = libraryNs / runs / n;
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_JsonArchiveRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveRoundTripOrdered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UBJsonArchiveRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParseEvents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWideArray)->Apply(sizes);
BENCHMARK(BM_LoadWideObject)->Apply(sizes);
BENCHMARK(BM_LoadWideArrayUBJson)->Apply(sizes);
BENCHMARK(BM_LoadWideObjectUBJson)->Apply(sizes);
BENCHMARK(BM_DrainQueue)->Apply(sizes);

// Console output as usual, plus the per-element times of each run for the
// scaling table.
class ScalingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::pair<double, double>> perElement;  // {archive, library}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto a = run.counters.find("archive_ns_per_element");
      auto l = run.counters.find("library_ns_per_element");
      if (run.run_type == Run::RT_Iteration && a != run.counters.end() && l != run.counters.end())
        perElement[run.benchmark_name()] = {a->second.value, l->second.value};
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScalingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bool header = false;
  for (const char* name : {"BM_LoadWideArray", "BM_LoadWideObject", "BM_LoadWideArrayUBJson", "BM_LoadWideObjectUBJson",
                           "BM_DrainQueue"}) {
    auto base = reporter.perElement.find(std::string(name) + "/" + std::to_string(kSizes[0]));
    if (base == reporter.perElement.end() || base->second.first <= 0 || base->second.second <= 0) continue;
    if (!header) {
      std::printf("\nTime per element against %d elements, same run: ours (baseline); linear 1.00, quadratic %d.00\n",
                  kSizes[0], kSizes[3] / kSizes[0]);
      header = true;
    }
    std::printf("  %-22s", name + 3);
    for (int n : kSizes) {
      auto t = reporter.perElement.find(std::string(name) + "/" + std::to_string(n));
      if (t == reporter.perElement.end()) continue;
      std::printf("  %3dk: %.2f (%.2f)", n / 1000, t->second.first / base->second.first,
                  t->second.second / base->second.second);
    }
    std::printf("\n");
  }
  return 0;
}
