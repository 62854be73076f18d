// links: rooms resources
// dict: json.dict
//
// Venue and cache files as the venue manager reads them: the bytes parsed
// whole into an Attributes tree (bounded), then the summary the start page
// shows (read without making rooms), a venue loaded from it (not
// initialized: no speaker is online, nothing is attached) and a cache entry.
//
// Checked: a venue always loads and has at least one room; the summary
// counts the rooms and placed speakers the loaded venue has; what the venue
// saves parses again and gives the same summary.

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/speakertree.h"
#include "persistence/archives/jsonarchive.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/files/venuefile.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/roomslibrary.h"

namespace {

std::string writeJson(const Attributes& list) {
  auto stream = makeObject<MemoryStreamObject>();
  JsonArchive archive(stream.get());
  (void)archive.saveAttributes(CString(), list);
  return std::string(static_cast<const char*>(stream->getData()), size_t(stream->getLength()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startSpeakerLibraries(&RoomsLibrary::registerLibrary);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  auto list = makeObject<Attributes>();
  if (!VenueFile::parse(data, size, *list)) return 0;

  // The cache file reader takes any document.
  auto cache = makeObject<VenueCacheItem>();
  {
    Storage storage(*list);
    FUZZ_CHECK(cache->load(storage));
  }
  FUZZ_CHECK(cache->numGroups >= 0 && cache->numSpeakers >= 0);

  VenueCacheItem summary;
  VenueFile::summarize(*list, summary);
  auto venue = makeObject<Venue>();
  {
    auto copy = makeObject<Attributes>(*list);
    Storage storage(*copy);
    FUZZ_CHECK(venue->load(storage));
  }
  FUZZ_CHECK(venue->countRooms() >= 1);
  FUZZ_CHECK(summary.numGroups == venue->countRooms());
  FUZZ_CHECK(summary.numSpeakers == venue->countPositions());

  auto saved = makeObject<Attributes>();
  {
    Storage storage(*saved);
    FUZZ_CHECK(venue->save(storage));
  }
  const std::string text = writeJson(*saved);
  auto again = makeObject<Attributes>();
  FUZZ_CHECK(VenueFile::parse(text.data(), text.size(), *again));
  VenueCacheItem second;
  VenueFile::summarize(*again, second);
  FUZZ_CHECK(second.numGroups == summary.numGroups && second.numSpeakers == summary.numSpeakers);
  venue->closeAllRooms();
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  auto venue = makeObject<Venue>();
  venue->setVenueName(String("Main hall"));
  for (const char* title : {"Stage", "Balcony"}) {
    SpeakerRoom* room = venue->newRoom(false);
    room->setTitle(String(title));
    auto master = makeObject<SpeakerGroup>(kMasterGroup);
    (void)room->addGroup(master.get());
    int x = 0;
    for (const char* id : {"SN-0001", "SN-0002"}) {
      auto p = makeObject<SpeakerPosition>();
      p->setSpeakerID(String((std::string(title) + id).c_str()));
      p->setLocation(x += 64, 32);
      p->getStoredSettings().setInt("solo", 0);
      (void)static_cast<SpeakerGroup*>(room->getGroups().at(0))->addPosition(p.get());
    }
  }
  auto list = makeObject<Attributes>();
  Storage storage(*list);
  (void)venue->save(storage);
  venue->closeAllRooms();
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"venue", writeJson(*list)});
  seeds.push_back({"cache", R"({"numGroups":2,"numSpeakers":1e300,"name":"Hall","id":"{A}"})"});
  seeds.push_back({"damaged", R"({"venueName":7,"venueID":"../../x","rooms":[5,{"groups":[{"type":9}]},[],{}]})"});
  return seeds;
}
