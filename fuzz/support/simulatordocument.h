// The simulator's JSON and binary JSON readers behind one function, for the
// targets of both formats: read a document into a tree, then check that what
// was read saves and reads back to the same bytes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/io/memorystream.h"
#include "fuzz/support/chunkedstream.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/files/archiver.h"
#include "simulator/core/json/binaryreader.h"
#include "simulator/core/json/jsonerrorhandler.h"
#include "simulator/core/json/jsonreader.h"

namespace SimulatorDocument {

using Core::Portable::Archiver;

// Where a reader gave up must lie within what it was given.
class OffsetCheck : public Core::Text::Json::ErrorHandler {
 public:
  explicit OffsetCheck(size_t size) : size(size) {}
  void onError(int64_t offset) override { FUZZ_CHECK(offset >= 0 && uint64_t(offset) <= size); }

 private:
  size_t size;
};

// Containers nested in a value (1 for an object or array of plain values).
inline int depthOf(const Core::Portable::AttributeValue& value);

inline int depthOf(const Core::Portable::Attributes& list) {
  int deepest = 0;
  for (int i = 0; i < list.count(); ++i) deepest = std::max(deepest, depthOf(*list.at(i)));
  return deepest + 1;
}

inline int depthOf(const Core::Portable::AttributeValue& value) {
  if (const Core::Portable::Attributes* list = value.getAttributes()) return depthOf(*list);
  const Core::Portable::AttributeQueue* queue = value.getQueue();
  if (!queue) return 0;
  int deepest = 0;
  for (int i = 0; i < queue->count(); ++i) deepest = std::max(deepest, depthOf(*queue->at(i)));
  return deepest + 1;
}

// Values and containers in a list, the list itself included.
inline int countOf(const Core::Portable::AttributeValue& value);

inline int countOf(const Core::Portable::Attributes& list) {
  int total = 1;
  for (int i = 0; i < list.count(); ++i) total += countOf(*list.at(i));
  return total;
}

inline int countOf(const Core::Portable::AttributeValue& value) {
  if (const Core::Portable::Attributes* list = value.getAttributes()) return countOf(*list);
  const Core::Portable::AttributeQueue* queue = value.getQueue();
  if (!queue) return 1;
  int total = 1;
  for (int i = 0; i < queue->count(); ++i) total += countOf(*queue->at(i));
  return total;
}

inline std::string save(const Core::Portable::Attributes& tree, int format, int flags) {
  Core::IO::MemoryStream stream;
  Archiver archiver(stream, format, flags);
  FUZZ_CHECK(archiver.save(tree));
  return std::string(static_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// Input: one byte (bits 0-6: the most bytes per stream read, 0 for any;
// bit 7: compact text), then the document.
inline void readDocument(const uint8_t* data, size_t size, int format) {
  FuzzInput input(data, size);
  const uint8_t choices = input.byte();
  const std::string_view document = input.rest();
  ChunkedStream stream(document, choices & 0x7F);
  Core::Portable::Attributes tree;
  Core::Portable::AttributesBuilder builder(tree);
  OffsetCheck offsets(document.size());
  if (format == Archiver::kBinaryJson)
    (void)Core::Text::Json::BinaryReader(stream, builder, &offsets).parseDocument();
  else
    (void)Core::Text::Json::Reader(stream, builder, &offsets).parseDocument();

  // What was read, whole or up to an error, saves; the saved document reads
  // back and saves to the same bytes again. A top-level array becomes a
  // member of the top-level object, one level deeper: at the reader's depth
  // bound it no longer reads back.
  const int flags = (choices & 0x80) ? Archiver::kCompact : 0;
  const std::string first = save(tree, format, flags);
  if (depthOf(tree) > Core::Text::Json::Reader::kMaxDepth) return;
  Core::IO::MemoryStream reread(const_cast<char*>(first.data()), int(first.size()));
  Core::Portable::Attributes again;
  FUZZ_CHECK(Archiver(reread, format).load(again));
  FUZZ_CHECK(save(again, format, flags) == first);
}

// Seeds: documents of the shapes the simulator exchanges and stores, read
// from JSON text and written by the simulator's own writer in `format`.
inline std::vector<FuzzSeed> seeds(int format) {
  static const char* const documents[][2] = {
      {"subscribe", R"({"id": "Subscribe", "encoding": "MJ", "sender": 12})"},
      {"synchronize", R"({"id": "Synchronize", "name": "", "params": [{"name": "mute", "value": 0, "flags": 3},)"
                      R"( {"name": "gain", "value": -3.5, "min": -80.0, "max": 12.0, "units": "gain/Off"}],)"
                      R"( "children": [{"name": "line", "children": [{"name": "ch1", "params": []}]}]})"},
      {"settings", R"({"Speaker": {"name": "Stage left", "line": {"ch1": {"eq": {"gain1": 0.25, "freq1": 1000.0}}}}})"},
      {"texts",
       "{\"a\": \"tab\\there \\u00e9\\ud83d\\ude00 \\\"quoted\\\" back\\\\slash\", \"\": [true, false, null]}"},
      {"numbers", R"([0, -1, 9223372036854775807, -9223372036854775808, 1e300, 2.5e-300, 0.1, 1.5E+3])"},
  };
  std::vector<FuzzSeed> out;
  for (const auto& [name, text] : documents) {
    Core::Portable::Attributes tree;
    Core::IO::MemoryStream source(const_cast<char*>(text), int(std::char_traits<char>::length(text)));
    (void)Archiver(source, Archiver::kJson).load(tree);
    out.push_back({name, std::string(1, '\0') + save(tree, format, 0)});
    out.push_back({std::string(name) + "-compact-chunked",
                   std::string(1, char(0x80 | 7)) + save(tree, format, Archiver::kCompact)});
  }
  return out;
}

}  // namespace SimulatorDocument
