/*
 * Moves venue files between disk and attribute lists, and condenses a venue into the few values
 * its cache item shows. Reading goes from bounded bytes through the JSON archive to attributes,
 * and from there into an object or a summary. Writing takes the reverse path and builds the whole
 * document in memory before the file is touched.
 */
#include "rooms/venuefile.h"

#include <algorithm>
#include <vector>

#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"
#include "rooms/speakergroup.h"
#include "rooms/venue.h"
#include "rooms/venuecacheitem.h"

namespace {

/// The file's bytes, at most VenueFile::kMaxFileBytes; false when it cannot
/// be opened or is larger.
bool readBytes(const Url& url, std::vector<char>& out) {
  FileLocation location;
  Url::toLocation(url, location);
  auto stream = adoptReference(GetFileSystem()->openStream(location, kOpenRead));
  if (!stream) return false;
  char chunk[65536];
  for (;;) {
    // A read may give less than a full chunk; the loop goes on until 0 marks the end, and a
    // negative count fails the whole read.
    const int32_t n = stream->read(chunk, static_cast<int32_t>(sizeof chunk));
    if (n < 0) return false;
    if (n == 0) break;
    // Tested before the insert, so out never grows past the limit: a file of exactly kMaxFileBytes
    // passes, one byte more fails.
    if (static_cast<int64_t>(out.size()) + n > VenueFile::kMaxFileBytes) return false;
    out.insert(out.end(), chunk, chunk + n);
  }
  return true;
}

}  // namespace

bool VenueFile::readAttributes(const Url& url, Attributes& out) {
  std::vector<char> bytes;
  // An empty file counts as a failure, not as an empty venue.
  if (!readBytes(url, bytes) || bytes.empty()) return false;
  auto stream = makeObject<MemoryStreamObject>(bytes.data(), static_cast<int32_t>(bytes.size()));
  auto list = makeObject<Attributes>();
  JsonArchive archive(stream.get());
  if (!archive.loadAttributes(CString(), *list)) return false;
  // Parsing goes into a separate list, so a document that fails to parse leaves out as it was.
  out.copyFrom(list.get());
  return true;
}

bool VenueFile::loadObject(const Url& url, Object& object) {
  auto list = makeObject<Attributes>();
  if (!readAttributes(url, *list)) return false;
  Storage storage(*list);
  // An unreadable file leaves object untouched, since load is reached only after the parse has
  // succeeded.
  return object.load(storage);
}

bool VenueFile::writeAttributes(const Url& url, const Attributes& list) {
  FileLocation location;
  Url::toLocation(url, location);
  // Refuses a url that names a folder before anything is created on disk.
  if (!location.isFile() || location.folder) return false;
  Url folder(url);
  (void)folder.ascend();
  FileLocation folderLocation;
  Url::toLocation(folder, folderLocation);
  // Marks the parent as a folder for both the existence test and createFolder.
  folderLocation.folder = true;
  if (!GetFileSystem()->fileExists(folderLocation) && !GetFileSystem()->createFolder(folderLocation)) return false;
  auto document = makeObject<MemoryStreamObject>();
  JsonArchive archive(document.get());
  // The replacement runs only after the document was saved in full, so a failed save leaves an
  // existing file alone.
  return archive.saveAttributes(CString(), list) &&
         FileReplacer::replace(location, document->getData(), static_cast<size_t>(document->getLength()));
}

bool VenueFile::saveObject(const Url& url, const Object& object) {
  auto list = makeObject<Attributes>();
  Storage storage(*list);
  return object.save(storage) && writeAttributes(url, *list);
}

void VenueFile::summarize(const Attributes& venue, VenueCacheItem& out) {
  // Cleared first, so a reused item does not keep an old name or id when the key is missing or is
  // no string.
  out.name = String();
  out.id = String();
  Variant v;
  if (venue.getAttribute(v, CString("venueName")) && v.isString()) out.name = v.asString();
  if (venue.getAttribute(v, CString("venueID")) && v.isString()) out.id = v.asString();
  int32_t rooms = 0;
  int64_t speakers = 0;
  if (AttributeQueue* queue = venue.getQueue(CString("rooms"))) {
    for (int32_t i = 0, n = queue->count(); i < n && rooms < Venue::kMaxRooms; ++i) {
      Attribute* entry = queue->getEntry(i);
      auto* room = entry ? unknownCast<Attributes>(entry->getValue().asObject()) : nullptr;
      if (!room) break;  // the venue stops loading rooms there too
      ++rooms;
      // The groups as a room would load them (they never reach a speaker),
      // from a copy: loading consumes the queue.
      auto copy = makeObject<Attributes>(*room);
      ObjectArray groups;
      // The array owns the groups loaded for counting, so they go away with it at the end of each
      // room.
      groups.setOwnsElements(true);
      (void)copy->loadObjects(CString("groups"), &groups, &SpeakerGroup::kClassInfo);
      for (int32_t g = 0; g < groups.count(); ++g) {
        auto* group = static_cast<SpeakerGroup*>(groups.at(g));
        // Positions in a master group are left out: a room with a master group and two others of 4
        // and 2 positions adds 6.
        if (group->getType() != kMasterGroup) speakers += group->getPositions().count();
      }
    }
  }
  // numGroups takes the number of rooms, not of speaker groups, and is at least 1: no rooms give
  // 1, three give 3.
  out.numGroups = std::max(rooms, 1);
  // Summed in 64 bits and capped at kMaxCount before the cast, so a huge venue cannot wrap the
  // 32-bit count.
  out.numSpeakers = static_cast<int32_t>(std::min<int64_t>(speakers, VenueCacheItem::kMaxCount));
}

bool VenueFile::readSummary(const Url& url, VenueCacheItem& out) {
  auto list = makeObject<Attributes>();
  if (!readAttributes(url, *list)) return false;
  summarize(*list, out);
  return true;
}
