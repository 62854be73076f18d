#pragma once

#include <cstddef>
#include <cstdint>

#include "core/object/objectreference.h"

class Attributes;
class MemoryStreamObject;
class Object;
class String;
class TranslatedString;
class Url;
class VenueCacheItem;

/// Venue and cache files on disk: JSON documents read whole into an
/// attribute list first (bounded in size, nesting and entries; a file that
/// cannot be read changes nothing), and written whole through a temporary
/// file beside the target and one rename (a failed write keeps the old
/// file). The folder of a written file is created when missing. Stateless;
/// GUI thread only.
class VenueFile {
 public:
  /// Files larger than this are not read.
  static constexpr int64_t kMaxFileBytes = 16 * 1024 * 1024;

  /// Reads the JSON document of url into a new list and then adds it to out.
  /// False (out unchanged) when the file is missing, too large or does not
  /// parse.
  [[nodiscard]] static bool readAttributes(const Url& url, Attributes& out);
  /// Parses size bytes of JSON at data into a new list and then adds it to
  /// out; false (out unchanged) for more than kMaxFileBytes, none, or a
  /// document that does not parse.
  [[nodiscard]] static bool parse(const void* data, size_t size, Attributes& out);
  /// Reads url and loads object from it; false (object not called) when
  /// readAttributes fails, else the object's answer.
  [[nodiscard]] static bool loadObject(const Url& url, Object& object);
  /// The JSON text of list in a new memory stream, sized for sizeHint bytes
  /// up front (the size of the file it replaces: a large document then is
  /// not copied again at every growth step); null when it cannot be written.
  [[nodiscard]] static ObjectReference<MemoryStreamObject> serialize(const Attributes& list, int64_t sizeHint);
  /// Writes list as JSON to url, replacing the file whole. False when the
  /// folder cannot be made, the document cannot be written or would be
  /// larger than kMaxFileBytes (it could not be read back), or the file
  /// cannot be replaced; the old file is then as it was.
  [[nodiscard]] static bool writeAttributes(const Url& url, const Attributes& list);
  /// Saves object into a list and writes it as writeAttributes does.
  [[nodiscard]] static bool saveObject(const Url& url, const Object& object);

  /// The summary of the venue file url, read from its attributes without
  /// making rooms (nothing reaches live speakers or the current venue):
  /// name, identifier, rooms (a file without rooms has one) and placed
  /// speakers (positions of groups other than Master). False (out
  /// unchanged) when the file cannot be read.
  [[nodiscard]] static bool readSummary(const Url& url, VenueCacheItem& out);
  /// The same from a venue's attributes.
  static void summarize(const Attributes& venue, VenueCacheItem& out);
  /// How many entries of a venue's attributes load as rooms (the first
  /// Venue::kMaxRooms of them at most are summarized).
  [[nodiscard]] static int32_t countRooms(const Attributes& venue);

  /// Says format on the console, "%(1)" the path of url and "%(2)" number;
  /// answers the text said.
  static String report(const TranslatedString& format, const Url& url, int64_t number = 0);
};
