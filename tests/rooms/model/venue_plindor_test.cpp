// A stored venue meets a real plindor KR7 that comes online. The venue is
// saved from a tree that holds the device's own contours and EQ band types
// (the contour set to the device's entry 2, band types chosen by the
// device's names), the program quits, and a fresh speaker list of a fresh
// venue lists the speaker before its device's state has arrived, while the
// tree still has the model's lists. A second client then reads what the
// device holds: exactly what the venue stored.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/rooms/plindortesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kSerial = "444444444";  // the simulated KR7's serial

/// What the venue stores: the contour as the device's entry 2 of its three,
/// and three band types by the device's names (none of them a default).
constexpr int64_t kContour = 2;
struct BandType {
  const char* path;
  const char* entry;
};
const BandType kBandTypes[] = {
    {"line/ch1/eq/eqtype1", "Hi Shelf"},
    {"line/ch1/eq/eqtype2", "Hi Pass"},
    {"line/ch1/eq/eqtype3", "Low Shelf"},
};

std::string textOf(IParameter* p) {
  String s;
  if (p) p->toString(s);
  return toUtf8(s);
}

/// The entries of the list parameter p, as its display texts.
std::vector<std::string> entriesOf(IParameter* p) {
  std::vector<std::string> out;
  Variant min, max;
  if (!p) return out;
  p->getMin(min);
  p->getMax(max);
  for (int64_t v = min.asInt64(); v <= max.asInt64() && out.size() < 64; ++v) {
    String s;
    p->valueToString(s, Variant(v));
    out.push_back(toUtf8(s));
  }
  return out;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

/// Hands the "itemAdded" and "itemRemoved" of the test's speaker list to
/// the process-wide list, which the venue follows: the venue's speakers
/// come from the test's own ports.
class ListRelay : public Object {
 public:
  explicit ListRelay(SpeakerNetworkManager& from) : from_(from) { from_.addObserver(asObserver()); }
  ~ListRelay() override { from_.removeObserver(asObserver()); }
  void notify(ISubject*, IMessage& message) override {
    for (const char* id : {"itemAdded", "itemRemoved"})
      if (message.getID() == id && message.getArgCount() > 0)
        if (auto* item = unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject())) {
          if (message.getID() == "itemAdded" && !item->getSpeakerRoot()->holdsDeviceState()) ++listedBeforeState;
          SpeakerNetworkManager::instance()->signalSpeakerItem(id, item);
        }
  }
  /// The speakers listed before their device's state had arrived.
  int listedBeforeState = 0;

 private:
  SpeakerNetworkManager& from_;
};

/// Lets go of the position's speaker when the test ends, however it ends:
/// the process-wide group inspector may keep the room beyond the test, and
/// the speaker's network goes with the test.
struct LetGo {
  SpeakerPosition* position;
  ~LetGo() { position->setSpeaker(nullptr, false); }
};

class VenuePlindor : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
    // The process-wide speaker list the venues follow, made as start-up does.
    SpeakerNetworkManager::instance();
    portBase = freePortRange(45200, 300, 8);
    ASSERT_NE(portBase, 0);
  }
  void TearDown() override {
    for (SpeakerNetworkManager* m : {app.get(), reader.get()})
      if (m) m->stopDiscovery();
    app = nullptr;
    reader = nullptr;
    deliverPosted();
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  /// A speaker list on a network of its own (made in network) on the
  /// test's ports.
  ObjectReference<SpeakerNetworkManager> makeList(std::unique_ptr<NetworkManager>& network) {
    network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
    return makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
  }
  static SpeakerComponent* speakerOf(SpeakerNetworkManager* list) {
    SpeakerNetworkItem* it = list ? list->findItemBySpeakerId(String(kSerial)) : nullptr;
    return it ? it->getSpeakerComponent() : nullptr;
  }
  /// Listed, linked, and its tree holds the device's state.
  static bool synchronized(SpeakerNetworkManager* list) {
    SpeakerNetworkItem* it = list ? list->findItemBySpeakerId(String(kSerial)) : nullptr;
    return it && it->getSpeakerRoot()->isLinkOpen() && it->getSpeakerRoot()->holdsDeviceState();
  }
  /// The device holds the stored contour and the band types chosen, as
  /// read by list.
  bool holdsStored(SpeakerNetworkManager* list) const {
    SpeakerComponent* s = speakerOf(list);
    if (!s || numberAt(s, "contour") != double(kContour)) return false;
    for (const BandType& b : chosen)
      if (textOf(s->findParameterByPath(CString(b.path))) != b.entry) return false;
    return true;
  }
  static std::string heldText(SpeakerNetworkManager* list) {
    SpeakerComponent* s = speakerOf(list);
    std::string out = "contour=" + std::to_string(numberAt(s, "contour"));
    for (const BandType& b : kBandTypes)
      out += std::string(" ") + b.path + "=" + textOf(s ? s->findParameterByPath(CString(b.path)) : nullptr);
    return out;
  }

  TestHome home{"dovrin-venue-e2e"};
  uint16_t portBase = 0;
  std::unique_ptr<NetworkManager> appNetwork, readerNetwork;
  ObjectReference<SpeakerNetworkManager> app, reader;
  /// The band types the user could choose by the device's names.
  std::vector<BandType> chosen;
};

}  // namespace

TEST_F(VenuePlindor, AStoredContourAndBandTypesReachAKR7ThatComesOnlineAsStored) {
  // The program that stores the venue, with the KR7 online.
  {
    auto plindor = startPlindor(home.path() + "/kr7-first", "KR7", portBase);
    ASSERT_TRUE(plindor->running());
    app = makeList(appNetwork);
    app->startDiscovery();
    ASSERT_TRUE(loopUntil([&] { return synchronized(app.get()); }, kPlindorStartTimeout)) << plindor->output();
    SpeakerComponent* speaker = speakerOf(app.get());

    // The user's choices, by the device's own entries.
    IParameter* contour = speaker->findParameter(CString("contour"));
    ASSERT_EQ(entriesOf(contour).size(), 3u) << joined(entriesOf(contour));
    contour->setValue(Variant(kContour), true);
    for (const BandType& b : kBandTypes) {
      IParameter* type = speaker->findParameterByPath(CString(b.path));
      ASSERT_NE(type, nullptr) << b.path;
      const std::vector<std::string> entries = entriesOf(type);
      int64_t index = 0;
      while (index < int64_t(entries.size()) && entries[size_t(index)] != b.entry) ++index;
      // A tree that shows the model's list where the device has its own
      // offers no such entry: that fails here, and the rest goes on.
      if (index == int64_t(entries.size())) {
        ADD_FAILURE() << b.path << " lists " << joined(entries) << ", not the device's entries";
        continue;
      }
      type->setValue(Variant(index), true);
      chosen.push_back(b);
    }

    auto venues = makeObject<VenueManager>();
    Venue& venue = *venues->getActiveVenue();
    venue.setVenueName(String("Stage"));
    auto position = makeObject<SpeakerPosition>();
    position->setSpeakerID(String(kSerial));
    position->setSpeaker(app->findItemBySpeakerId(String(kSerial)), false);
    const LetGo letGo{position.get()};
    ASSERT_TRUE(static_cast<SpeakerGroup*>(venue.roomAt(0)->getGroups().at(0))->addPosition(position.get()));
    ASSERT_TRUE(venues->saveVenue(venues->venueUrl(venue), venue, false));
    app->stopDiscovery();
    app = nullptr;
    deliverPosted();
  }

  // The program starts again and opens the venue; the KR7, fresh (its own
  // defaults), comes online afterwards and is listed before its state
  // arrives.
  auto venues = makeObject<VenueManager>();
  venues->rebuildHistory();
  ASSERT_EQ(venues->getHistory()->countItems(), 1);
  ASSERT_TRUE(venues->openVenue(venues->getHistory()->getItem(0)));
  SpeakerPosition* stored = venues->getActiveVenue()->roomAt(0)->findPosition(String(kSerial));
  ASSERT_NE(stored, nullptr);
  const LetGo letGo{stored};
  ASSERT_EQ(stored->getStoredSettings().getInt64("contour"), kContour);

  auto plindor = startPlindor(home.path() + "/kr7-fresh", "KR7", portBase);
  ASSERT_TRUE(plindor->running());
  app = makeList(appNetwork);
  ListRelay relay(*app);
  app->startDiscovery();
  reader = makeList(readerNetwork);
  reader->startDiscovery();
  ASSERT_TRUE(loopUntil([&] { return stored->getSpeaker() != nullptr; }, kPlindorStartTimeout)) << plindor->output();
  EXPECT_EQ(relay.listedBeforeState, 1);
  ASSERT_TRUE(loopUntil([&] { return synchronized(app.get()) && synchronized(reader.get()); }, kPlindorStartTimeout));

  // The contour alone first: its device list reaches the tree with the
  // state, so it means the device's entry as soon as the state is there.
  EXPECT_TRUE(
      loopUntil([&] { return numberAt(speakerOf(reader.get()), "contour") == double(kContour); }, kPlindorValueTimeout))
      << "device (second client): " << heldText(reader.get());
  EXPECT_TRUE(loopUntil([&] { return holdsStored(reader.get()); }, kPlindorValueTimeout))
      << "device (second client): " << heldText(reader.get()) << "\napp: " << heldText(app.get());
  EXPECT_TRUE(holdsStored(app.get())) << heldText(app.get());
}
