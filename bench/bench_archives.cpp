// links: persistence nlohmann_json::nlohmann_json
//
// The JSON and UBJSON archives against a general JSON library on the same
// synchronisation-sized document (about 2,000 values). Each benchmark times
// both sides in the same loop and reports
// ratio = archive time / library time (goal: at most 1.5).
//
// Archive side: write the Attributes tree through the archive into a memory
// stream and read it back into a new tree. Library side: parse the same
// document into the library's own tree and dump it again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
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
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    archiveSide();
    auto t1 = std::chrono::steady_clock::now();
    librarySide();
    auto t2 = std::chrono::steady_clock::now();
    archiveNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    libraryNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["values"] = fixture().values;
  state.counters["archive_us"] = archiveNs / n / 1000.0;
  state.counters["library_us"] = libraryNs / n / 1000.0;
  state.counters["ratio"] = libraryNs > 0 ? archiveNs / libraryNs : 0;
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
        auto stream = makeObject<MemoryStreamObject>();
        stream->write(f.text.data(), static_cast<int32_t>(f.text.size()));
        stream->seek(0, 0);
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

BENCHMARK(BM_JsonArchiveRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveRoundTripOrdered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UBJsonArchiveRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonArchiveRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParseEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
