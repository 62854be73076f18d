/*
 * Moves venue data between disk, JSON text and attribute lists, and works out a venue's summary
 * from its attributes. Reading takes the bytes through parse into a list, from which loadObject
 * fills an object. Writing goes the other way, from object to list to a complete document in
 * memory, and the target is replaced only once that document exists. One size limit holds in both
 * directions, so a file written here is not refused for its size when it is read again.
 */
#include "rooms/files/venuefile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/object/translatedstring.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/kernel/logger.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/venue.h"

namespace fs = std::filesystem;

namespace {

const TranslatedString kTooLarge("Application",
                                 "Save file \"%(1)\" failed: it would be larger than %(2) MiB and could not be read");

/// The file's bytes, at most VenueFile::kMaxFileBytes; false when it cannot
/// be opened or is larger.
bool readBytes(const Url& url, std::vector<char>& out) {
  FileLocation location;
  Url::toLocation(url, location);
  auto stream = adoptReference(GetFileSystem()->openStream(location, kOpenRead));
  if (!stream) return false;
  char chunk[65536];
  for (;;) {
    const int32_t n = stream->read(chunk, static_cast<int32_t>(sizeof chunk));
    if (n < 0) return false;
    if (n == 0) break;
    // The size is counted while reading and tested before the chunk is appended, so out never
    // grows past the limit. A file of exactly 16 MiB passes, one byte more fails.
    if (static_cast<int64_t>(out.size()) + n > VenueFile::kMaxFileBytes) return false;
    out.insert(out.end(), chunk, chunk + n);
  }
  return true;
}

// Calls visit with each entry of the venue's "rooms" that the venue would
// load as a room (lists, up to the first value that is no object; objects
// of other kinds are passed over) until visit answers false.
template <typename Visit>
void forEachRoom(const Attributes& venue, const Visit& visit) {
  // Without a queue the count is 0 and visit never runs. The count is taken once, so visit must
  // not add or remove entries of this queue.
  AttributeQueue* queue = venue.getQueue(CString("rooms"));
  for (int32_t i = 0, n = queue ? queue->count() : 0; i < n; ++i) {
    Attribute* entry = queue->getEntry(i);
    if (!entry || !entry->getValue().isObject()) break;
    auto* room = unknownCast<Attributes>(entry->getValue().asObject());
    if (room && !visit(*room)) break;
  }
}

}  // namespace

bool VenueFile::readAttributes(const Url& url, Attributes& out) {
  std::vector<char> bytes;
  return readBytes(url, bytes) && parse(bytes.data(), bytes.size(), out);
}

bool VenueFile::parse(const void* data, size_t size, Attributes& out) {
  if (!data || size == 0 || static_cast<int64_t>(size) > kMaxFileBytes) return false;
  // The cast to int32_t loses nothing, because size was checked against 16 MiB above.
  auto stream = makeObject<MemoryStreamObject>(const_cast<void*>(data), static_cast<int32_t>(size));
  JsonArchive archive(stream.get());
  if (out.isEmpty()) {
    // Straight into an empty list (no copy of a large tree); a failure takes
    // back what was read.
    if (archive.loadAttributes(CString(), out)) return true;
    out.removeAll();
    return false;
  }
  // Here out already holds entries, so the document is parsed into a list of its own. Reading
  // straight into out would leave no way to take back a half-read document without losing the
  // caller's entries too.
  auto list = makeObject<Attributes>();
  if (!archive.loadAttributes(CString(), *list)) return false;
  out.copyFrom(list.get());
  return true;
}

bool VenueFile::loadObject(const Url& url, Object& object) {
  auto list = makeObject<Attributes>();
  if (!readAttributes(url, *list)) return false;
  Storage storage(*list);
  return object.load(storage);
}

bool VenueFile::writeAttributes(const Url& url, const Attributes& list) {
  FileLocation location;
  Url::toLocation(url, location);
  if (!location.isFile() || location.folder) return false;
  Url folder(url);
  (void)folder.ascend();
  FileLocation folderLocation;
  Url::toLocation(folder, folderLocation);
  folderLocation.folder = true;
  if (!GetFileSystem()->fileExists(folderLocation) && !GetFileSystem()->createFolder(folderLocation)) return false;
  std::error_code ignored;
  std::string posix;
  // For a missing file file_size sets the error code and returns the largest unsigned value, which
  // the cast would turn into -1. The next line therefore passes a hint of 0 on any error, and a
  // first save goes through like any other.
  const int64_t previous = location.toPosixPath(posix) ? static_cast<int64_t>(fs::file_size(posix, ignored)) : 0;
  auto document = serialize(list, ignored ? 0 : previous);
  // What could not be read back is not written: the old file stays.
  if (!document) return false;
  if (document->getLength() > kMaxFileBytes) {
    (void)report(kTooLarge, url, kMaxFileBytes / (1024 * 1024));
    return false;
  }
  return FileReplacer::replace(location, document->getData(), static_cast<size_t>(document->getLength()));
}

ObjectReference<MemoryStreamObject> VenueFile::serialize(const Attributes& list, int64_t sizeHint) {
  auto document = makeObject<MemoryStreamObject>();
  if (!document) return nullptr;
  // A little more than the hint: the document usually grows a bit.
  const int64_t capacity = std::min<int64_t>(sizeHint + sizeHint / 8 + 65536, kMaxFileBytes);
  // An old file of 800000 bytes gives 800000 + 100000 + 65536 = 965536 bytes. The cap at
  // kMaxFileBytes also keeps the value within int32_t. The result is ignored because reserving
  // only saves copying.
  if (sizeHint > 0) (void)document->allocate(static_cast<int32_t>(capacity));
  JsonArchive archive(document.get());
  if (!archive.saveAttributes(CString(), list)) return nullptr;
  return document;
}

bool VenueFile::saveObject(const Url& url, const Object& object) {
  auto list = makeObject<Attributes>();
  Storage storage(*list);
  // When save answers false, writeAttributes is not called and the file on disk stays as it was.
  return object.save(storage) && writeAttributes(url, *list);
}

void VenueFile::summarize(const Attributes& venue, VenueCacheItem& out) {
  // Both texts are cleared first because out may hold an earlier summary. A name that is missing
  // or no string then gives an empty text and not the previous venue's.
  out.name = String();
  out.id = String();
  Variant v;
  if (venue.getAttribute(v, CString("venueName")) && v.isString()) out.name = v.asString();
  if (venue.getAttribute(v, CString("venueID")) && v.isString()) out.id = v.asString();
  int32_t rooms = 0;
  int64_t speakers = 0;
  forEachRoom(venue, [&](const Attributes& room) {
    // The groups as a room would load them (they never reach a speaker),
    // from a copy: loading consumes the queue.
    auto copy = makeObject<Attributes>(room);
    ObjectArray groups;
    // The array owns the groups loaded into it, so they go away with it at the end of each room.
    groups.setOwnsElements(true);
    (void)copy->loadObjects(CString("groups"), &groups, &SpeakerGroup::kClassInfo);
    for (int32_t g = 0; g < groups.count(); ++g) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(g));
      // A room whose Master group holds 6 positions and whose two other groups hold 2 and 4 adds
      // 6, not 12.
      if (group->getType() != kMasterGroup) speakers += group->getPositions().count();
    }
    // The room is counted before the test, so the walk stops right after room number kMaxRooms,
    // whose speakers are still included.
    return ++rooms < Venue::kMaxRooms;
  });
  out.numGroups = std::max(rooms, 1);
  // The sum runs in 64 bits and is capped at the limit that loading a cache item applies, so the
  // number survives a save and load of the summary unchanged.
  out.numSpeakers = static_cast<int32_t>(std::min<int64_t>(speakers, VenueCacheItem::kMaxCount));
}

String VenueFile::report(const TranslatedString& format, const Url& url, int64_t number) {
  String path;
  // A URL without a native path is shown as URL text, so the message names the file either way.
  if (!url.getNativePath(path)) url.getUrl(path, false);
  const Variant arguments[] = {Variant(path), Variant(number)};
  String message;
  message.appendFormat(format.getText(), arguments, 2);
  Logger::instance().reportEvent({0, std::u16string(message.data(), static_cast<size_t>(message.length()))});
  return message;
}

int32_t VenueFile::countRooms(const Attributes& venue) { return Venue::countStoredRooms(venue); }

bool VenueFile::readSummary(const Url& url, VenueCacheItem& out) {
  auto list = makeObject<Attributes>();
  if (!readAttributes(url, *list)) return false;
  summarize(*list, out);
  return true;
}
