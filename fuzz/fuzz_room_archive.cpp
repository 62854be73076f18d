// links: rooms resources
// dict: json.dict
//
// The room level of a venue file as the application reads it: the JSON
// document into an Attributes tree, then a room (its group settings, its
// groups and their positions with their stored speaker settings) loaded
// from it. No speaker is online, so nothing is attached.
//
// Checked: loading never fails; what a loaded room saves loads into a room
// that saves the same groups and positions again (save -> load -> save is
// stable in its counts).

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/speakertree.h"
#include "persistence/archives/jsonarchive.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/roomslibrary.h"

namespace {

bool readJson(const void* data, size_t size, Attributes& list) {
  auto stream = makeObject<MemoryStreamObject>(const_cast<void*>(data), static_cast<int32_t>(size));
  JsonArchive archive(stream.get());
  return archive.loadAttributes(CString(), list);
}

std::string writeJson(const Attributes& list) {
  auto stream = makeObject<MemoryStreamObject>();
  JsonArchive archive(stream.get());
  (void)archive.saveAttributes(CString(), list);
  return std::string(static_cast<const char*>(stream->getData()), size_t(stream->getLength()));
}

int32_t countAll(const SpeakerRoom& room) {
  int32_t n = 0;
  for (int32_t i = 0; i < room.getGroups().count(); ++i)
    n += 1 + static_cast<SpeakerGroup*>(room.getGroups().at(i))->getPositions().count();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startSpeakerLibraries(&RoomsLibrary::registerLibrary);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  auto list = makeObject<Attributes>();
  if (!readJson(data, size, *list)) return 0;
  auto room = makeObject<SpeakerRoom>();
  {
    Storage storage(*list);
    FUZZ_CHECK(room->load(storage));
  }
  auto saved = makeObject<Attributes>();
  {
    Storage storage(*saved);
    (void)room->save(storage);
  }
  auto again = makeObject<SpeakerRoom>();
  {
    Storage storage(*saved);
    FUZZ_CHECK(again->load(storage));
  }
  FUZZ_CHECK(countAll(*again) == countAll(*room));
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  auto room = makeObject<SpeakerRoom>();
  room->setTitle(String("Main hall"));
  auto master = makeObject<SpeakerGroup>(kMasterGroup);
  auto custom = makeObject<SpeakerGroup>(kCustomGroup);
  custom->setTitle(String("Delays"));
  const char* ids[] = {"SN-0001", "SN-0002", "SN-0003"};
  int x = 0;
  for (const char* id : ids) {
    auto p = makeObject<SpeakerPosition>();
    p->setSpeakerID(String(id));
    p->setLocation(x += 64, -16);
    p->getStoredSettings().setInt("solo", 0);
    auto line = makeObject<Attributes>();
    line->setAttribute(CString("volume"), Variant(-6.5), 0);
    (void)p->getStoredSettings().storeObject("line", line.get(), false);
    (void)custom->addPosition(p.get());
  }
  (void)master->addPosition(makeObject<SpeakerPosition>().get());
  (void)room->addGroup(master.get());
  (void)room->addGroup(makeObject<SpeakerGroup>(kSubsGroup).get());
  (void)room->addGroup(custom.get());
  auto list = makeObject<Attributes>();
  Storage storage(*list);
  (void)room->save(storage);
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"room", writeJson(*list)});
  seeds.push_back({"types", R"({"groups":[{"type":7,"title":"x"},{"type":-2},{"type":3,"title":"y"},{}]})"});
  seeds.push_back({"damaged", R"({"roomTitle":5,"groups":{"type":1},"locked":"a","title":[1]})"});
  return seeds;
}
