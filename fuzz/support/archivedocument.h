// The application's archives (JSON, UBJSON, XML) behind one function, for
// the targets of the three formats: read a document into an Attributes tree
// through reads of any size, then check that load -> save -> load -> save
// gives the same bytes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/memorystreamobject.h"
#include "fuzz/support/chunkedstreamobject.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/archives/ubjsonarchive.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/urls/url.h"
#include "platform/text/jsonlibrary.h"
#include "platform/text/xmllibrary.h"

namespace ArchiveDocument {

enum class Kind { kJson, kUbjson, kXml };

// The root element of the XML documents.
inline const char* const kRoot = "Document";

// The flag bits a fuzz input may set, per archive.
inline int32_t flagMask(Kind kind) {
  switch (kind) {
    case Kind::kJson:
      return Archive::kTypedObjects | JsonArchive::kCompactText;
    case Kind::kUbjson:
      return Archive::kTypedObjects | JsonArchive::kBinaryOption;
    case Kind::kXml:
      return XmlArchive::kKeepCData | XmlArchive::kCDataUtf8 | XmlArchive::kNamespace | XmlArchive::kIgnoreParseErrors |
             XmlArchive::kParserOption;
  }
  return 0;
}

inline bool load(Kind kind, IStream* stream, int32_t flags, Attributes& list) {
  switch (kind) {
    case Kind::kJson: {
      JsonArchive archive(stream);
      archive.setFlags(flags);
      return archive.loadAttributes(CString(kRoot), list);
    }
    case Kind::kUbjson: {
      UBJsonArchive archive(stream);
      archive.setFlags(flags);
      return archive.loadAttributes(CString(kRoot), list);
    }
    case Kind::kXml: {
      XmlArchive archive(stream);
      archive.setFlags(flags);
      return archive.loadAttributes(CString(kRoot), list);
    }
  }
  return false;
}

inline bool save(Kind kind, const Attributes& list, int32_t flags, std::string& out) {
  auto stream = makeObject<MemoryStreamObject>();
  bool ok = false;
  switch (kind) {
    case Kind::kJson: {
      JsonArchive archive(stream.get());
      archive.setFlags(flags);
      ok = archive.saveAttributes(CString(kRoot), list);
      break;
    }
    case Kind::kUbjson: {
      UBJsonArchive archive(stream.get());
      archive.setFlags(flags);
      ok = archive.saveAttributes(CString(kRoot), list);
      break;
    }
    case Kind::kXml: {
      XmlArchive archive(stream.get());
      archive.setFlags(flags);
      ok = archive.saveAttributes(CString(kRoot), list);
      break;
    }
  }
  out.assign(static_cast<const char*>(stream->getData()), size_t(stream->getLength()));
  return ok;
}

// Containers nested in a list (1 for a list of plain values).
inline int depthOf(const Attributes& list);

inline int depthOf(const Variant& value) {
  if (const Attributes* list = objectOf<Attributes>(value)) return depthOf(*list);
  const AttributeQueue* queue = objectOf<AttributeQueue>(value);
  if (!queue) return 0;
  int deepest = 0;
  for (int32_t i = 0; i < queue->count(); ++i) deepest = std::max(deepest, depthOf(queue->getEntry(i)->getValue()));
  return deepest + 1;
}

inline int depthOf(const Attributes& list) {
  int deepest = 0;
  for (int32_t i = 0; i < list.countAttributes(); ++i) deepest = std::max(deepest, depthOf(list.at(i)->getValue()));
  return deepest + 1;
}

// Input: one byte of archive flags (those of flagMask), one byte giving the
// most bytes per stream read (0 for any), then the document.
inline void readDocument(const uint8_t* data, size_t size, Kind kind) {
  FuzzInput input(data, size);
  const int32_t flags = input.byte() & flagMask(kind);
  const int32_t chunk = input.byte();
  const std::string_view document = input.rest();
  auto stream = makeObject<ChunkedStreamObject>(document, chunk);
  auto tree = makeObject<Attributes>();
  (void)load(kind, stream.get(), flags, *tree);

  // What was read, whole or up to an error, saves; load -> save -> load ->
  // save gives the same bytes. A top-level JSON array becomes a member of
  // the top-level list, one level deeper: at the reader's depth bound it no
  // longer reads back.
  if (depthOf(*tree) > std::min(kJsonMaxDepth, kXmlMaxDepth)) return;
  std::string first, second;
  FUZZ_CHECK(save(kind, *tree, flags, first));
  auto again = makeObject<Attributes>();
  auto saved = makeObject<ChunkedStreamObject>(first, 0);
  FUZZ_CHECK(load(kind, saved.get(), flags, *again));
  FUZZ_CHECK(save(kind, *again, flags, second));
  // Kept character data takes in all white space of its element, the
  // writer's line breaks and indentation too (unless the parser drops
  // white-space-only pieces): it grows by them with every save and load.
  if (kind == Kind::kXml && (flags & XmlArchive::kKeepCData) && !(flags & XmlArchive::kParserOption)) return;
  FUZZ_CHECK(first == second);
}

// Seeds: trees of the shapes the application keeps (a venue-like document
// with nested lists, queues, numbers and texts that need care), written by
// the archive itself with each flag set.
inline std::vector<FuzzSeed> seeds(Kind kind) {
  auto tree = makeObject<Attributes>();
  tree->setText("name", "Main hall");
  tree->setInt64("version", 3);
  tree->setAttribute("gain", Variant(-3.25), 0);
  tree->setText("code", "007");
  tree->setText("quoted", "a \"b\" <c> & d\n\te\\f");
  tree->setString("unicode", String("Caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\x9a", TextEncoding::UTF8));
  auto speaker = makeObject<Attributes>();
  speaker->setText("model", "QV470");
  speaker->setInt64("serial", 987654321);
  auto bands = makeObject<AttributeQueue>();
  for (int b = 0; b < 3; ++b) (void)bands->appendValue(Variant(100.0 * (b + 1)), 0);
  auto room = makeObject<Attributes>();
  room->setText("title", "Stage");
  Variant roomValue;
  roomValue.setObject(objectInterfaceOf(room.get()));
  (void)bands->appendValue(roomValue, 0);
  Variant bandsValue;
  bandsValue.setObject(objectInterfaceOf(bands.get()));
  speaker->setAttribute("bands", bandsValue, 0);
  Variant speakerValue;
  speakerValue.setObject(objectInterfaceOf(speaker.get()));
  tree->setAttribute("speaker", speakerValue, 0);

  auto location = makeObject<Url>(String("file:///home/show/Main%20hall.venue?zoom=2"));
  Variant locationValue;
  locationValue.setObject(objectInterfaceOf(location.get()));
  tree->setAttribute("location", locationValue, 0);

  std::vector<FuzzSeed> out;
  const int32_t mask = flagMask(kind);
  for (int32_t flags : {0, mask & ~XmlArchive::kIgnoreParseErrors}) {
    std::string bytes;
    if (!save(kind, *tree, flags, bytes)) continue;
    out.push_back({"venue-flags-" + std::to_string(flags), std::string(1, char(flags)) + '\0' + bytes});
    out.push_back({"venue-flags-" + std::to_string(flags) + "-chunked", std::string(1, char(flags)) + '\5' + bytes});
  }
  return out;
}

}  // namespace ArchiveDocument
