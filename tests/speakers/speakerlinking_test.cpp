// Speaker linking in one process: a master's linkable changes reach its
// slaves and nothing travels back, late joiners get the master's values,
// a master that leaves and comes back, the link aliases, a speaker that
// moves from one link to another, and the output channels of one speaker
// that follow each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speakers/components/componentlinkhandler.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/linking/speakerlinkhandler.h"
#include "tests/speakers/linktesting.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// A Dovrin speaker that counts what it hands on towards its device, by
/// parameter name, for the parameters it controls (its top level).
class CountingSpeaker : public DovrinSpeakerComponent {
 public:
  bool paramChanged(IParameter* p) override {
    if (p) ++sent[p->getName().str()];
    return DovrinSpeakerComponent::paramChanged(p);
  }
  std::map<std::string, int> sent;
};

ObjectReference<CountingSpeaker> makeCounting(const char* id) {
  auto speaker = makeObject<CountingSpeaker>();
  (void)speaker->initialize(nullptr);
  paramAt(*speaker, "id")->fromString(String(id), false);
  paramAt(*speaker, "model")->fromString(String("KR7"), false);
  return speaker;
}

bool property(SpeakerComponent& speaker, const char* name) {
  Variant value;
  EXPECT_TRUE(speaker.getProperty(value, CString(name))) << name;
  return value.asBool();
}

class LinkingTest : public ::testing::Test {
 protected:
  void TearDown() override { clearLinks(); }
  SpeakerLinkManager* links = SpeakerLinkManager::instance();
};

}  // namespace

TEST_F(LinkingTest, AMastersLinkableChangesReachItsSlavesAndNothingTravelsBack) {
  auto master = makeCounting("A");
  auto slave1 = makeCounting("C");
  auto slave2 = makeCounting("B");
  for (SpeakerComponent* s : {slave1.get(), master.get(), slave2.get()}) setControlIdFromDevice(*s, "A");
  SpeakerLinkHandler* handler = links->findHandler(master.get());
  ASSERT_NE(handler, nullptr);
  ASSERT_EQ(handler->countMembers(), 3);
  // Master first, then by id.
  EXPECT_EQ(handler->getSpeaker(0), master.get());
  EXPECT_EQ(handler->getSpeaker(1), slave2.get());
  EXPECT_EQ(handler->getSpeaker(2), slave1.get());

  // By the user (with update) and by the device (without): both travel.
  setNumberAt(*master, "line/ch1/delay", 25.0, true);
  setNumberAt(*master, "contour", 3.0, false);
  pumpSignals();
  for (CountingSpeaker* s : {slave1.get(), slave2.get()}) {
    EXPECT_DOUBLE_EQ(numberAt(*s, "line/ch1/delay"), 25.0);
    EXPECT_DOUBLE_EQ(numberAt(*s, "contour"), 3.0);
    EXPECT_EQ(s->sent["contour"], 1);  // sent to the slave's device
  }
  // Not linkable: stays.
  paramAt(*master, "nickname")->fromString(String("Main"), true);
  pumpSignals();
  EXPECT_EQ(textOf(paramAt(*slave1, "nickname")), "");
  // A slave's change stays with the slave.
  setNumberAt(*slave1, "line/ch1/delay", 80.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*master, "line/ch1/delay"), 25.0);
  EXPECT_DOUBLE_EQ(numberAt(*slave2, "line/ch1/delay"), 25.0);

  EXPECT_TRUE(property(*master, "hasGroupSpeaker3"));
  EXPECT_FALSE(property(*master, "hasGroupSpeaker4"));
  EXPECT_FALSE(property(*master, "hasGroupSpeaker0"));
  EXPECT_FALSE(property(*slave1, "orphanedSlave"));
}

TEST_F(LinkingTest, ALateSlaveTakesTheMastersValuesAndAReturningMasterWins) {
  auto master = makeCounting("A");
  setNumberAt(*master, "line/ch1/delay", 40.0, false);
  setControlIdFromDevice(*master, "A");
  auto slave = makeCounting("B");
  setNumberAt(*slave, "line/ch1/delay", 5.0, false);
  setControlIdFromDevice(*slave, "A");
  EXPECT_DOUBLE_EQ(numberAt(*slave, "line/ch1/delay"), 40.0);

  // The master leaves as a speaker that goes from the list does.
  SpeakerLinkHandler* handler = links->findHandler(slave.get());
  ASSERT_NE(handler, nullptr);
  handler->removeComponent(master.get());
  EXPECT_EQ(handler->countMembers(), 1);
  EXPECT_TRUE(property(*slave, "orphanedSlave"));
  setNumberAt(*slave, "line/ch1/delay", 7.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*master, "line/ch1/delay"), 40.0);

  // It comes back: first again, its values overwrite the slave's.
  links->addSpeaker(master.get());
  pumpSignals();
  EXPECT_EQ(handler->getSpeaker(0), master.get());
  EXPECT_DOUBLE_EQ(numberAt(*slave, "line/ch1/delay"), 40.0);
  EXPECT_FALSE(property(*slave, "orphanedSlave"));
}

TEST_F(LinkingTest, TheMastersAliasesShowTheFirstFiveMembers) {
  std::vector<ObjectReference<CountingSpeaker>> speakers;
  for (const char* id : {"A", "B", "C", "D", "E", "F"}) speakers.push_back(makeCounting(id));
  for (auto& s : speakers) setControlIdFromDevice(*s, "A");
  SpeakerComponent& master = *speakers[0];
  for (size_t i = 0; i < speakers.size(); ++i) setNumberAt(*speakers[i], "meter", 0.1 * double(i + 1), false);
  for (int k = 1; k <= 5; ++k) {
    IParameter* alias = paramAt(master, ("meter" + std::to_string(k)).c_str());
    ASSERT_NE(alias, nullptr) << k;
    EXPECT_NEAR(valueOf(alias), 0.1 * k, 1e-6) << k;
  }
  EXPECT_EQ(paramAt(master, "meter6"), nullptr);
}

TEST_F(LinkingTest, ASpeakerMovingToAnotherLinkLeavesItsOldOne) {
  auto a = makeCounting("A");
  auto b = makeCounting("B");
  auto moving = makeCounting("M");
  setControlIdFromDevice(*a, "A");
  setControlIdFromDevice(*b, "B");
  setControlIdFromDevice(*moving, "A");
  SpeakerLinkHandler* oldLink = links->findHandler(a.get());
  ASSERT_TRUE(oldLink && oldLink->hasMember(moving.get()));
  setControlIdFromDevice(*moving, "B");
  EXPECT_FALSE(oldLink->hasMember(moving.get()));
  EXPECT_EQ(oldLink->countMembers(), 1);
  SpeakerLinkHandler* newLink = links->findHandler(b.get());
  ASSERT_NE(newLink, nullptr);
  EXPECT_TRUE(newLink->hasMember(moving.get()));
  // Its old master's changes no longer reach it.
  setNumberAt(*b, "line/ch1/delay", 11.0, true);
  setNumberAt(*a, "line/ch1/delay", 99.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*moving, "line/ch1/delay"), 11.0);
}

TEST_F(LinkingTest, OutputChannelsOfOneSpeakerFollowEachOther) {
  auto speaker = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  (void)speaker->initialize(nullptr);
  setNumberAt(*speaker, "output/ch3/delay", 3.0, false);
  setNumberAt(*speaker, "output/ch1/delay", 1.0, false);
  IParameter* link = paramAt(*speaker, "linkCh_1_3");
  ASSERT_NE(link, nullptr);
  link->setValue(Variant(int32_t{1}), true);
  pumpSignals();
  // Channel 3 is the master of the pair: channel 1 takes its values at once.
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "output/ch1/delay"), 3.0);
  setNumberAt(*speaker, "output/ch1/delay", 8.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "output/ch3/delay"), 8.0);
  // A value for a channel the user is moving is left alone.
  paramAt(*speaker, "output/ch3/delay")->setFlag(ParamFlags::kUserEdit, true);
  setNumberAt(*speaker, "output/ch1/delay", 9.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "output/ch3/delay"), 8.0);
  paramAt(*speaker, "output/ch3/delay")->setFlag(ParamFlags::kUserEdit, false);

  link->setValue(Variant(int32_t{0}), true);
  link->setValue(Variant(int32_t{1}), true);
  pumpSignals();
  int handlers = 0;
  for (int32_t i = 0; i < speaker->countChildren(); ++i)
    if (speaker->getChild(i)->canCast(&ComponentLinkHandler::kClassInfo)) ++handlers;
  EXPECT_EQ(handlers, 1);
  link->setValue(Variant(int32_t{0}), true);
  pumpSignals();
  EXPECT_EQ(speaker->findChild(String("linkCh_1_3")), nullptr);
  setNumberAt(*speaker, "output/ch1/delay", 2.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "output/ch3/delay"), 8.0);  // unlinked: stays
}

// Before the program's start has made the link manager a speaker makes
// none: its link commands and properties answer as for a speaker outside
// every link, and a link id it hears links nothing.
TEST(LinkingWithoutManager, SpeakersLinkNothingAndMakeNoManager) {
  dropLinkManager();
  auto a = makeCounting("A");
  auto b = makeCounting("B");
  auto run = [](SpeakerComponent& speaker, const char* name, bool checkOnly = false) {
    CommandMsg command{CString("Speaker"), CString(name), nullptr, checkOnly, nullptr};
    return speaker.interpretCommand(command);
  };
  EXPECT_TRUE(run(*b, "Select Slave"));
  EXPECT_FALSE(run(*a, "Add Slave", true));  // no slave was chosen
  EXPECT_TRUE(run(*a, "Add Slave"));
  pumpSignals();
  EXPECT_TRUE(a->getControlId().isEmpty());
  EXPECT_TRUE(b->getControlId().isEmpty());

  // A link the devices report: the master's changes stay its own.
  setControlIdFromDevice(*a, "A");
  setControlIdFromDevice(*b, "A");
  EXPECT_FALSE(property(*a, "hasGroupSpeaker1"));
  EXPECT_TRUE(property(*b, "orphanedSlave"));
  const double delay = numberAt(*b, "line/ch1/delay");
  setNumberAt(*a, "line/ch1/delay", delay + 25.0, true);
  pumpSignals();
  EXPECT_DOUBLE_EQ(numberAt(*b, "line/ch1/delay"), delay);

  // Dissolving a link there is none of changes nothing; Unslave clears the
  // speaker's own link id.
  EXPECT_TRUE(run(*a, "Dissolve Group"));
  pumpSignals();
  EXPECT_EQ(toUtf8(a->getControlId()), "A");
  EXPECT_TRUE(run(*b, "Unslave"));
  pumpSignals();
  EXPECT_TRUE(b->getControlId().isEmpty());
  EXPECT_EQ(SpeakerLinkManager::peekInstance(), nullptr);
}
