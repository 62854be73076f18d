// The Wi-Fi setup: the speakers' reports merged into one list, the rebuild
// ten seconds after the first change, and Join, which only announces the
// choice, clears the password and gives the list back the venue's filter.

#include "speakers/wifi/networksetupmanager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals/message.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "remote/client/paramwireaccess.h"
#include "remote/network/iitemfilter.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/serverdescription.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "speakers/wifi/venuelistfiltersource.h"
#include "speakers/wifi/wifilistmodel.h"
#include "tests/appshell/listtesting.h"
#include "tests/speakers/firmwaretesting.h"
#include "tests/speakers/listedspeaker.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

using Wifi = NetworkSetupManager::Wifi;

// Turns UTF-8 literals into the String entries that mergeReports and replaceEntries take, keeping
// their order.
std::vector<String> texts(const std::vector<const char*>& entries) {
  std::vector<String> out;
  for (const char* e : entries) out.emplace_back(String(e, TextEncoding::UTF8));
  return out;
}

/// "ssid strength lock count common" per network, in list order.
std::string describe(const std::vector<ObjectReference<Wifi>>& networks) {
  // The lock and common flags become words, so one string comparison checks order, merging and
  // flags together. The strength is cut to a whole number. The single report "Home*80*locked"
  // reads "Home 80 locked 1 common".
  std::string out;
  for (const auto& w : networks) {
    if (!out.empty()) out += " | ";
    out += toUtf8(w->ssid) + " " + std::to_string(static_cast<int>(w->strength)) + (w->locked ? " locked " : " open ") +
           std::to_string(w->count) + (w->common ? " common" : " some");
  }
  return out;
}

class TestFilter final : public Object, public IItemFilter {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    // Answers IItemFilter itself and leaves every other interface to Object.
    return provideInterface<IItemFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool accept(IObject*) override { return true; }
};

// Owns the filter and hands out a plain pointer without adding a reference, so the pointer is good
// only while the Venue lives.
class Venue final : public VenueListFilterSource {
 public:
  IItemFilter* getVenueListFilter() override { return filter.get(); }
  ObjectReference<TestFilter> filter = makeObject<TestFilter>();
};

// Runs the setup on a clock that the test moves by hand, with a network manager that is never
// started. SetUp leaves initialize to each test, so a speaker can be listed before the setup
// starts.
class WifiSetup : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    // The run loop reads now through this, so timers follow test time. The lambda captures the
    // fixture, which is why TearDown must replace the clock before the fixture goes.
    RunLoop::instance().setClock([this] { return now; });
    speakers = makeObject<SpeakerNetworkManager>(&network, &network.getFileTransferManager());
    setup = NetworkSetupManager::instance();
    ASSERT_NE(setup, nullptr);
    setup->setSpeakerManager(speakers.get());
  }
  void TearDown() override {
    (void)setup->terminate();
    // The reference is released only when the environment really had the setup as a child and gave
    // it up.
    if (RuntimeEnvironment::instance().removeChild(setup)) setup->release();
    // Walks from the last item down, because each removal shifts the items behind it and would
    // make a rising index skip some.
    for (int32_t i = speakers->getCollection()->countItems() - 1; i >= 0; --i)
      speakers->removeItem(speakers->getCollection()->getItem(i));
    speakers.reset();
    pumpSignals();
    VenueListFilterSource::install(nullptr);
    RunLoop::instance().setClock({});
    FirmwareTest::TearDown();
  }
  static void pumpSignals() { pumpUntilQuiet(SignalHandler::instance()); }
  SpeakerNetworkItem* addSpeaker(const char* model, const char* serial, int32_t id) {
    return addListedSpeaker(*speakers, model, serial, id);
  }
  /// The speaker reports entries, as a list record of the device sets them.
  void report(SpeakerNetworkItem* item, const std::vector<const char*>& entries) {
    // Writes the speaker's own list parameter, then delivers the queued signals, so the setup has
    // seen the report when this returns and its due time can be checked at once.
    IParameter* list = item->getSpeakerComponent()->getDeviceParams().networkList;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ParamWireAccess::replaceEntries(list, texts(entries)));
    pumpSignals();
  }
  /// Moves the clock to ms in steps of 100 ms, turning the run loop at each.
  void at(int64_t ms) {
    // The last step is shortened to land exactly on ms: from 103000 to 109999 it takes 69 steps of
    // 100 and one of 99. At each step signals go out before the run loop handles its events. A
    // time already reached does nothing.
    while (now < ms) {
      now = std::min(now + 100, ms);
      pumpSignals();
      RunLoop::instance().processPendingEvents();
    }
  }
  bool property(const char* name) {
    // An unknown property name fails the test instead of passing as false.
    Variant v;
    EXPECT_TRUE(setup->getProperty(v, CString(name)));
    return v.asBool();
  }
  IParameter* p(int32_t tag) const { return setup->getParams().findParameterByTag(tag); }
  std::string text(int32_t tag) const {
    Variant v;
    return toUtf8(p(tag)->getValue(v).asString());
  }
  int value(int32_t tag) const {
    Variant v;
    return p(tag)->getValue(v).asInt();
  }

  // Test time in ms; only at() moves it.
  int64_t now = 100000;
  // Declared before speakers, which is built with a pointer to it, so it is destroyed after them.
  Korvalis::ZEL::NetworkManager network{Korvalis::ZEL::Settings{}};  // never started
  ObjectReference<SpeakerNetworkManager> speakers;
  NetworkSetupManager* setup = nullptr;
};

}  // namespace

// Feeds mergeReports directly, without a setup or clock. An entry is name*strength*lock, and a
// network is common when its count equals the number of reports, including empty ones.
TEST(WifiMerge, ReportsOfSeveralSpeakersBecomeOneListOfNetworks) {
  struct Case {
    const char* what;
    std::vector<std::vector<const char*>> speakers;
    std::string expected;
  } cases[] = {
      {"weakest strength, lock of the first report, seen by both",
       {{"Home*80*locked"}, {"Home*35*"}},
       "Home 35 locked 2 common"},
      {"seen by one of two", {{"Home*50*", "Cafe*70*"}, {"Home*40*"}}, "Cafe 70 open 1 some | Home 40 open 2 common"},
      {"an empty list still counts as a speaker", {{"Home*50*"}, {}}, "Home 50 open 1 some"},
      {"letter case makes two networks, next to each other",
       {{"net*10*", "Zeta*10*", "NET*20*"}},
       "net 10 open 1 common | NET 20 open 1 common | Zeta 10 open 1 common"},
      {"one speaker listing a network twice counts once",
       {{"Home*50*", "Home*60*"}, {"Home*70*"}},
       "Home 50 open 2 common"},
      {"escaped star, missing and bad fields, negative strength",
       {{"A!(^v^)!B*30*locked", "NoFields", "Bad*strong*locked", "Neg*-20*", "*40*locked", ""}},
       "A*B 30 locked 1 common | Bad 0 locked 1 common | Neg 0 open 1 common | NoFields 0 open 1 common"},
      {"lock text must be exact", {{"Home*50*Locked"}}, "Home 50 open 1 common"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<String>> reports;
    for (const auto& s : c.speakers) reports.push_back(texts(s));
    // For the first case Home keeps the lower of 80 and 35, the first report's lock and a count of
    // 2 out of 2, hence common. In the case with bad fields, the two entries without a name give
    // no network, so six entries leave four.
    std::vector<ObjectReference<Wifi>> networks;
    NetworkSetupManager::mergeReports(reports, networks);
    EXPECT_EQ(describe(networks), c.expected) << c.what;
  }
}

// Five frames allow indexes 0 to 4. Strengths 49 and 50 fix one step between frames, 100 and above
// must stop at 4, and a negative one at 0. The value 1e30 would not fit an int32_t, so it must be
// limited before any conversion. No frames gives 0.
TEST(WifiMerge, StrengthPicksAFrameWithinTheImage) {
  struct Case {
    float strength;
    int32_t frames, frame;
  } cases[] = {{0, 5, 0}, {50, 5, 3}, {49, 5, 2}, {100, 5, 4}, {250, 5, 4}, {-30, 5, 0}, {1e30f, 5, 4}, {50, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(WifiListModel::strengthFrame(c.strength, c.frames), c.frame) << c.strength << " " << c.frames;
}

TEST_F(WifiSetup, TheListIsRebuiltTenSecondsAfterTheFirstChangeFromEverySpeaker) {
  SpeakerNetworkItem* a = addSpeaker("QV410", "A", 11);  // listed before the setup starts
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(setup->initialize(nullptr), kResultOk);
  report(a, {"Home*80*locked", "Cafe*60*"});
  // Reporting does not move the clock, so this is also the time of the first change.
  const int64_t first = now;
  EXPECT_EQ(setup->getRefreshDue(), first + 10000);

  at(first + 3000);
  SpeakerNetworkItem* b = addSpeaker("KR7", "B", 12);  // a Dovrin speaker: its "WIFIlist"
  ASSERT_NE(b, nullptr);
  report(b, {"Home*35*"});
  // The second report came three seconds later, yet the due time still counts from the first.
  EXPECT_EQ(setup->getRefreshDue(), first + 10000);  // a burst gives one rebuild

  // One millisecond before the due time nothing has been merged yet.
  at(first + 9999);
  EXPECT_FALSE(property("hasWifi"));
  at(first + 10500);  // the first tick of the 500 ms timer after the ten seconds
  // Cafe was reported by one speaker of two. Home takes 35 from the second speaker and its lock
  // from the first.
  EXPECT_EQ(describe(setup->getNetworks()), "Cafe 60 open 1 some | Home 35 locked 2 common");
  EXPECT_EQ(setup->getRefreshDue(), 0);
  EXPECT_FALSE(setup->isTimerRunning()) << "nothing due: an idle program is not woken";
  EXPECT_TRUE(property("hasWifi"));
  EXPECT_TRUE(property("anyCommonWifi"));
  WifiListModel& list = setup->getList();
  ASSERT_EQ(list.getItemCount(), 2);
  // Only a network that every speaker sees can be picked: Cafe is disabled, Home enabled.
  EXPECT_FALSE(list.getItem(0)->isEnabled());
  EXPECT_TRUE(list.getItem(1)->isEnabled());

  // A speaker that goes takes its networks with it at the next rebuild.
  speakers->removeItem(b);
  // The removal is noticed at once, without pumping signals, and starts a new ten seconds.
  EXPECT_EQ(setup->getRefreshDue(), now + 10000);
  EXPECT_TRUE(setup->isTimerRunning());
  // The target is computed once, before at() starts moving now.
  at(now + 10500);
  // With one speaker left, Home is back at its own 80 and both networks are common.
  EXPECT_EQ(describe(setup->getNetworks()), "Cafe 60 open 1 common | Home 80 locked 1 common");
}

TEST_F(WifiSetup, JoinOnlyAnnouncesTheNetworkClearsThePasswordAndRestoresTheVenuesFilter) {
  Venue venue;
  VenueListFilterSource::install(&venue);
  SpeakerNetworkItem* a = addSpeaker("QV410", "A", 11);
  ASSERT_EQ(setup->initialize(nullptr), kResultOk);
  report(a, {"Home*80*locked"});
  // Merges right away, so the test need not wait out the ten seconds.
  setup->rebuild();
  EXPECT_FALSE(p(NetworkSetupManager::kPassword)->hasFlag(ParamFlags::kStorable));

  // Must listen before the choice, since choosing a locked network is what asks for the password
  // field's focus.
  MessageRecorder focus(*unknownCast<Object>(p(NetworkSetupManager::kPassword)));
  setup->chooseNetwork(setup->getList().getItem(0));
  pumpSignals();
  EXPECT_EQ(text(NetworkSetupManager::kSsid), "Home");
  EXPECT_EQ(value(NetworkSetupManager::kNeedsPassword), 1);
  EXPECT_EQ(value(NetworkSetupManager::kShowPassword), 1);
  EXPECT_EQ(focus.count("requestFocus"), 1);

  p(NetworkSetupManager::kPassword)->setValue(Variant(String("secret")), true);
  setup->onTextEdit(p(NetworkSetupManager::kPassword), 3);  // not the confirmation
  EXPECT_FALSE(property(NetworkSetupManager::kNetworkChanging));

  // Created after the network was chosen, so it counts only what the join sends.
  MessageRecorder heard(*speakers);
  // Confirming the text in the password field starts the join; no separate command is needed.
  setup->onTextEdit(p(NetworkSetupManager::kPassword), NetworkSetupManager::kTextConfirmed);
  EXPECT_EQ(heard.count("requestNetworkChange"), 1);
  const std::string message = text(NetworkSetupManager::kJoinNetworkMessage);
  EXPECT_NE(message.find("Home"), std::string::npos) << message;
  EXPECT_EQ(message.find("joining"), std::string::npos) << message;  // nothing tells the speakers
  EXPECT_TRUE(property(NetworkSetupManager::kNetworkChanging));
  EXPECT_EQ(text(NetworkSetupManager::kPassword), "");  // cleared once used
  EXPECT_EQ(value(NetworkSetupManager::kShowPassword), 0);
  // Compares identity: the list must hold the very filter that the installed venue source hands
  // out.
  EXPECT_EQ(speakers->getCollection()->getFilter(), static_cast<IItemFilter*>(venue.filter.get()));

  const int64_t joined = setup->getJoinTime();
  // At exactly ten seconds the flag is still set; it has to be gone within the next 500 ms.
  at(joined + 10000);
  EXPECT_TRUE(property(NetworkSetupManager::kNetworkChanging));
  at(joined + 10500);
  EXPECT_FALSE(property(NetworkSetupManager::kNetworkChanging));

  // The commands are always there; asking runs nothing.
  EXPECT_TRUE(setup->checkCommandCategory(CString("NetworkSetupManager")));
  EXPECT_TRUE(setup->interpretCommand(CommandMsg{CString("NetworkSetupManager"), CString("Join"), nullptr, true}));
  // Still the single request from the confirmed password, so the query above sent none.
  EXPECT_EQ(heard.count("requestNetworkChange"), 1);
}
