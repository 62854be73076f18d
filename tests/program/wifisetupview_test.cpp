// The Wi-Fi setup page: the networks the speakers report, the state line,
// choosing a network, the password asked for a locked one (and never
// drawn), and Join for an open one.

#include "program/forms/wifisetupview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formfactory.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "program/forms/programforms.h"
#include "program/forms/wifisetupform.h"
#include "remote/client/paramwireaccess.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/serverdescription.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "speakers/wifi/networksetupmanager.h"
#include "speakers/wifi/wifilistmodel.h"
#include "tests/program/formtesting.h"
#include "tests/speakers/listedspeaker.h"
#include "tests/support/pumpuntilquiet.h"

namespace {

// Runs the signal handler until nothing is queued, so a change a test has just made has reached
// its listeners before the next check reads the result.
void deliver() { pumpUntilQuiet(SignalHandler::instance()); }

/// Two speakers that report networks, and the Wi-Fi setup over them.
class WifiPage : public ::testing::Test {
 protected:
  // The answer script is shared by the tests in the process, so it is emptied first. Both speakers
  // report before the page is built over setup. A failed ASSERT here ends SetUp and skips the test
  // body, but TearDown still runs.
  void SetUp() override {
    AnswerScript::instance().clear();
    speakers = makeObject<SpeakerNetworkManager>(&network, &network.getFileTransferManager());
    setup = NetworkSetupManager::instance();
    ASSERT_NE(setup, nullptr);
    setup->setSpeakerManager(speakers.get());
    ASSERT_EQ(setup->initialize(nullptr), kResultOk);
    a = addSpeaker("WIFI-A", 0x5001);
    b = addSpeaker("WIFI-B", 0x5002);
    // An entry reads name*strength*lock, with the last field empty for an open network. Home is
    // reported as locked by one speaker and open by the other, at 80 and 35; Cafe is open for
    // both, at 60 and 70; Only A is missing from the second speaker.
    report(a, {"Home*80*locked", "Cafe*60*", "Only A*90*"});
    report(b, {"Home*35*", "Cafe*70*"});
    // Done after both reports, so the list the page starts from combines the entries of both
    // speakers.
    setup->rebuild();
    page = new WifiSetupView(Rect{0, 0, WifiSetupForm::kWidth, WifiSetupForm::kHeight}, setup);
    // From here on the fixture releases only view; page is a plain pointer into it, usable until
    // that release.
    view = UserControl::handOverNativeView(page);
    ASSERT_NE(view, nullptr);
  }
  // Takes things down in reverse order of use: the view goes before the setup it points to, and
  // the setup before the speaker manager it was given.
  void TearDown() override {
    if (view) view->release();
    (void)setup->terminate();
    if (RuntimeEnvironment::instance().removeChild(setup)) setup->release();
    // Counts down because removing an item shifts those after it; counting up would skip every
    // second speaker.
    for (int32_t i = speakers->getCollection()->countItems() - 1; i >= 0; --i)
      speakers->removeItem(speakers->getCollection()->getItem(i));
    speakers.reset();
    // Runs what the removals left queued while network still exists.
    deliver();
    AnswerScript::instance().clear();
  }
  SpeakerNetworkItem* addSpeaker(const char* serial, int32_t id) {
    return addListedSpeaker(*speakers, "KR7", serial, id);
  }
  // The ASSERTs return from this helper only, so SetUp carries on to its next line after a failure
  // here.
  void report(SpeakerNetworkItem* item, const std::vector<const char*>& entries) {
    ASSERT_NE(item, nullptr);
    std::vector<String> texts;
    for (const char* e : entries) texts.emplace_back(String(e));
    ASSERT_TRUE(ParamWireAccess::replaceEntries(item->getSpeakerComponent()->getDeviceParams().networkList, texts));
    deliver();
  }
  /// The row of the network named ssid, or -1.
  int32_t rowOf(const std::string& ssid) const {
    // Rows are looked up by name, so the tests don't depend on how the list is sorted. The first
    // match wins.
    WifiListModel& list = setup->getList();
    for (int32_t i = 0; i < list.getItemCount(); ++i)
      if (toUtf8(list.getItem(i)->getTitle()) == ssid) return i;
    return -1;
  }
  // The name must be one of setup's parameters, since the result of the lookup is used unchecked.
  std::string text(const char* name) const {
    Variant v;
    return toUtf8(setup->findParameter(CString(name))->getValue(v).asString());
  }
  // False stands both for a property that is off and for one setup doesn't answer to.
  bool property(const char* name) const {
    Variant v;
    return setup->getProperty(v, CString(name)) && v.asBool();
  }

  // Declared before speakers, which holds pointers into it, so that it is destroyed after them.
  Korvalis::ZEL::NetworkManager network{Korvalis::ZEL::Settings{}};  // never started
  ObjectReference<SpeakerNetworkManager> speakers;
  NetworkSetupManager* setup = nullptr;
  // Owned by the speaker manager; not to be used once TearDown has removed the items.
  SpeakerNetworkItem* a = nullptr;
  SpeakerNetworkItem* b = nullptr;
  WifiSetupView* page = nullptr;
  INativeView* view = nullptr;
};

}  // namespace

// The strength shown is that of the speaker with the weakest reception: Home at 80 and 35 shows 35
// %, Cafe at 60 and 70 shows 60 %. One speaker reporting a lock is enough for Home to count as
// locked.
TEST_F(WifiPage, ListsTheNetworksWithLockStrengthAndWhoSeesThem) {
  EXPECT_EQ(page->stateText(), "Choose a network every speaker sees.");
  const std::vector<std::string> texts = drawnTexts(view);
  for (const char* expected : {"Wi-Fi setup", "Cafe", "Home", "Only A", "locked", "open", "35 %", "60 %",
                               "seen by every speaker", "not seen by every speaker"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  // A network not every speaker sees cannot be chosen.
  clickAt(*page, middleOf(page->rowRect(rowOf("Only A"))));
  EXPECT_FALSE(page->isChoosing());
  EXPECT_EQ(text(NetworkSetupManager::kSsidParam), "");
}

TEST_F(WifiPage, ALockedNetworkJoinsWithThePasswordTypedAndNeverShowsIt) {
  clickAt(*page, middleOf(page->rowRect(rowOf("Home"))));
  ASSERT_TRUE(page->isChoosing());
  EXPECT_EQ(text(NetworkSetupManager::kSsidParam), "Home");
  EXPECT_EQ(page->stateText(), "Network \"Home\" is locked: enter its password to join.");
  clickAt(*page, middleOf(page->joinRect()));  // an open network's button: nothing for a locked one
  EXPECT_FALSE(property(NetworkSetupManager::kNetworkChanging));

  // The person gives up on the prompt: nothing joins.
  clickAt(*page, middleOf(page->passwordRect()));
  // Nothing was queued for this prompt, so it is recorded and returns without a text, which counts
  // as giving up.
  EXPECT_TRUE(AnswerScript::instance().wasAsked("enterText: Join Network: Password of the network \"Home\":"));
  EXPECT_FALSE(property(NetworkSetupManager::kNetworkChanging));

  // Queued before the click, because the prompt is answered while the click is being handled.
  AnswerScript::instance().pushText("enterText", "s3cret-Pass");
  clickAt(*page, middleOf(page->passwordRect()));
  EXPECT_TRUE(property(NetworkSetupManager::kNetworkChanging));
  // Compared with the parameter instead of fixed words, so the message may be reworded. The check
  // for the network's name below rules out two empty texts matching.
  EXPECT_EQ(page->stateText(), text(NetworkSetupManager::kJoinNetworkMessageParam))
      << "the state line says what the join did";
  EXPECT_NE(page->stateText().find("Home"), std::string::npos);
  EXPECT_FALSE(page->isChoosing()) << "the join hides the password entry";
  // The password must appear neither in what the page draws nor in the questions the script
  // recorded.
  for (const std::string& t : drawnTexts(view)) EXPECT_EQ(t.find("s3cret"), std::string::npos) << t;
  for (const std::string& asked : AnswerScript::instance().asked())
    EXPECT_EQ(asked.find("s3cret"), std::string::npos) << asked;
}

TEST_F(WifiPage, AnOpenNetworkJoinsWithJoinAndCancelLeavesIt) {
  clickAt(*page, middleOf(page->rowRect(rowOf("Cafe"))));
  ASSERT_TRUE(page->isChoosing());
  EXPECT_EQ(page->stateText(), "Network \"Cafe\" is open: press Join.");
  clickAt(*page, middleOf(page->cancelRect()));
  EXPECT_FALSE(page->isChoosing());
  EXPECT_FALSE(property(NetworkSetupManager::kNetworkChanging));

  // Choosing the same row again shows that Cancel dropped the choice without blocking the network.
  clickAt(*page, middleOf(page->rowRect(rowOf("Cafe"))));
  clickAt(*page, middleOf(page->joinRect()));
  EXPECT_TRUE(property(NetworkSetupManager::kNetworkChanging));
  EXPECT_EQ(page->stateText(), text(NetworkSetupManager::kJoinNetworkMessageParam))
      << "the state line says what the join did";
  EXPECT_NE(page->stateText().find("Cafe"), std::string::npos);
}

// Works without the fixture, so there are no speakers and the list is empty. A manager left by an
// earlier test is removed first; otherwise finding one after createForm would not show that the
// form made it.
TEST(WifiPageForm, IsMadeByNameAndSaysWhenNoSpeakerReportsANetwork) {
  ProgramForms::registerForms();
  if (NetworkSetupManager* earlier = NetworkSetupManager::peekInstance())
    if (RuntimeEnvironment::instance().removeChild(earlier)) earlier->release();
  // The first form asked for makes the manager, which follows the speakers
  // from then on.
  NativeView* form = FormFactory::instance().createForm(WifiSetupForm::kForm);
  ASSERT_NE(form, nullptr);
  NetworkSetupManager* made = NetworkSetupManager::peekInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(drawsText(form, "No networks reported by the speakers yet."));
  // The form goes first, as its page works on the manager that is ended next.
  form->release();
  (void)made->terminate();
  if (RuntimeEnvironment::instance().removeChild(made)) made->release();
}
