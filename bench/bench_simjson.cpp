// links: simulator_core nlohmann_json::nlohmann_json
//
// The simulator's JSON text and binary JSON codecs against a general JSON
// library on the same synchronisation-sized document (about 2,000 values),
// and reading against the library on long lists (65,000 values).
// Each benchmark times both sides in the same loop and reports
// ratio = simulator time / library time (goal: at most 1.0).

#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/io/memorystream.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/attributes/pooledattributes.h"
#include "simulator/core/json/binaryreader.h"
#include "simulator/core/json/binarywriter.h"
#include "simulator/core/json/jsonreader.h"
#include "simulator/core/json/jsonwriter.h"

using namespace Core::Portable;
using nlohmann::json;

namespace {

// A speaker's state as the simulator sends it: 16 components of 120
// parameters (floats, integers, short texts) plus per-band arrays. False
// when it could not be built whole.
bool buildTree(Attributes& root) {
  bool ok = true;
  char name[32];
  for (int c = 0; c < 16; ++c) {
    snprintf(name, sizeof name, "component%d", c);
    Attributes* comp = root.getOrAdd(name)->setAttributes();
    for (int p = 0; p < 120; ++p) {
      snprintf(name, sizeof name, "param%d", p);
      Attribute* a = comp->getOrAdd(name);
      switch (p % 4) {
        case 0:
          a->setDouble(-12.5 + p * 0.37 + c);
          break;
        case 1:
          a->setInt64(p * 1000 + c);
          break;
        case 2:
          a->setDouble(p * 0.25);
          break;
        default:
          ok = a->setString(p % 8 == 3 ? "Linkwitz-Riley 24" : "on") && ok;
          break;
      }
    }
    AttributeQueue* bands = comp->getOrAdd("bands")->setQueue();
    for (int b = 0; b < 6; ++b) {
      AttributeValue* v = PooledAttributes::newValue();
      v->setDouble(20.0 * (b + 1) + 0.5);
      ok = bands->append(v) && ok;
    }
  }
  return ok;
}

struct Fixture {
  Attributes tree;
  json doc;
  std::string text;             // the library's compact text
  std::vector<uint8_t> ubjson;  // the library's binary form
  int values = 0;
  bool ok = false;  // the document was built and written whole

  Fixture() {
    Core::IO::MemoryStream stream;
    Core::Text::Json::Writer writer(stream, true);
    ok = buildTree(tree) && tree.emit(writer) && writer.flush();
    doc = json::parse(std::string(static_cast<char*>(stream.getData()), size_t(stream.getLength())));
    text = doc.dump();
    ubjson = json::to_ubjson(doc);
    for (auto& component : doc) values += int(component.size()) - 1 + int(component["bands"].size());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

using Clock = std::chrono::steady_clock;

template <class Sim, class Lib>
void compare(benchmark::State& state, Sim sim, Lib lib) {
  if (!fixture().ok) {
    state.SkipWithError("the document could not be built");
    return;
  }
  double simNs = 0, libNs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sim();
    const auto t1 = Clock::now();
    lib();
    const auto t2 = Clock::now();
    simNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    libNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = double(state.iterations());
  state.counters["values"] = fixture().values;
  state.counters["sim_us"] = simNs / n / 1000.0;
  state.counters["lib_us"] = libNs / n / 1000.0;
  state.counters["ratio"] = libNs > 0 ? simNs / libNs : 0;
}

void BM_WriteJsonText(benchmark::State& state) {
  Fixture& f = fixture();
  compare(
      state,
      [&] {
        Core::IO::MemoryStream stream(16384);
        Core::Text::Json::Writer writer(stream, true);
        benchmark::DoNotOptimize(f.tree.emit(writer));
        benchmark::DoNotOptimize(writer.flush());
      },
      [&] { benchmark::DoNotOptimize(f.doc.dump()); });
}

void BM_ReadJsonText(benchmark::State& state) {
  Fixture& f = fixture();
  compare(
      state,
      [&] {
        Core::IO::MemoryStream stream(f.text.data(), int(f.text.size()));
        Attributes tree;
        AttributesBuilder builder(tree);
        Core::Text::Json::Reader reader(stream, builder);
        benchmark::DoNotOptimize(reader.parseDocument());
      },
      [&] { benchmark::DoNotOptimize(json::parse(f.text)); });
}

void BM_WriteBinaryJson(benchmark::State& state) {
  Fixture& f = fixture();
  compare(
      state,
      [&] {
        Core::IO::MemoryStream stream(16384);
        Core::Text::Json::BinaryWriter writer(stream);
        benchmark::DoNotOptimize(f.tree.emit(writer));
        benchmark::DoNotOptimize(writer.isOk());
      },
      [&] { benchmark::DoNotOptimize(json::to_ubjson(f.doc)); });
}

void BM_ReadBinaryJson(benchmark::State& state) {
  Fixture& f = fixture();
  compare(
      state,
      [&] {
        Core::IO::MemoryStream stream(f.ubjson.data(), int(f.ubjson.size()));
        Attributes tree;
        AttributesBuilder builder(tree);
        Core::Text::Json::BinaryReader reader(stream, builder);
        benchmark::DoNotOptimize(reader.parseDocument());
      },
      [&] { benchmark::DoNotOptimize(json::from_ubjson(f.ubjson)); });
}

// One long array and one wide object, about as many values as a message
// may hold: reading must stay linear in the length of a list.
void BM_ReadLongLists(benchmark::State& state) {
  static const std::string text = [] {
    std::string t = "{\"list\":[";
    for (int i = 0; i < 60000; ++i) t += i ? ",1" : "1";
    t += "],\"wide\":{";
    for (int i = 0; i < 5000; ++i) t += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":1";
    return t + "}}";
  }();
  compare(
      state,
      [&] {
        Core::IO::MemoryStream stream(const_cast<char*>(text.data()), int(text.size()));
        Attributes tree;
        AttributesBuilder builder(tree);
        Core::Text::Json::Reader reader(stream, builder);
        benchmark::DoNotOptimize(reader.parseDocument());
      },
      [&] { benchmark::DoNotOptimize(json::parse(text)); });
  state.counters["values"] = 65000;
}

}  // namespace

BENCHMARK(BM_WriteJsonText);
BENCHMARK(BM_ReadJsonText);
BENCHMARK(BM_WriteBinaryJson);
BENCHMARK(BM_ReadBinaryJson);
BENCHMARK(BM_ReadLongLists);
BENCHMARK_MAIN();
