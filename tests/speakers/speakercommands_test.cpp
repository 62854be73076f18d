// The speaker commands: step arithmetic, unity, mute and solo with their
// check marks, the reset commands and the link commands that write
// "ctrl_id".

#include "speakers/components/speakercommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "params/components/icommandstate.h"
#include "platform/gui/alert.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/resetnotice.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/linking/speakerlinkhandler.h"
#include "tests/speakers/linktesting.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// The answer object of a check: records the check mark.
class CheckMark : public Unknown, public ICommandState {
 public:
  // Commands receive the answer as a plain IUnknown, so this query is how they reach
  // setStateProperty. Other interfaces go on to the base.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICommandState>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Unknown)
  void setStateProperty(int32_t property, int32_t value) override {
    // Only the check mark is kept; other properties a command reports are dropped.
    if (property == kCheckMark) mark = value;
  }
  // Stays -1 until a check mark is reported, which keeps "nothing said" apart from 0 for off and 1
  // for on.
  int32_t mark = -1;
};

/// A Dovrin speaker that counts what it hands on towards its device, by
/// tag, and answers the factory reset question as told.
class RecordingSpeaker : public DovrinSpeakerComponent {
 public:
  bool paramChanged(IParameter* p) override {
    // Counts calls and not value changes, so a second reset that leaves the switch at 1 still
    // shows up.
    if (p && p->getTag() == kFactoryResetTag) ++resetsSent;
    return DovrinSpeakerComponent::paramChanged(p);
  }
  // Takes the place of the alert, so tests with this speaker need no queued answer.
  bool confirmFactoryReset() override { return confirm; }
  int resetsSent = 0;
  bool confirm = true;
};

bool run(SpeakerComponent& speaker, const char* name, bool checkOnly = false, IUnknown* answer = nullptr) {
  // The two flags at the end make a check: with checkOnly the command only tells whether it is
  // available, and the answer object, if given, receives its check mark. The result is that of
  // interpretCommand, true when the speaker takes the command.
  CommandMsg command{CString("Speaker"), CString(name), nullptr, checkOnly, answer};
  return speaker.interpretCommand(command);
}

class SpeakerCommandsTest : public ::testing::Test {
 protected:
  // The link manager exists before any speaker, as the program's start
  // makes it: the speakers only use one that exists.
  void SetUp() override { (void)SpeakerLinkManager::instance(); }
  // The link manager is one instance for the whole program, so groups or a pending slave left by
  // one test would be seen by the next.
  void TearDown() override { clearLinks(); }
};

}  // namespace

TEST(SpeakerCommandSteps, StepsToTheNearestMultipleThenOneMore) {
  // A step rounds the value to a multiple of the resolution, halves away from zero, and then moves
  // one multiple on. Upwards by 0.1, -3.25 goes to -3.3 and then -3.2, while -3.24 goes to -3.2
  // and then -3.1. Range limits play no part here: 9.96 gives 10.1.
  struct Case {
    float value, resolution;
    bool up;
    float expected;
  } cases[] = {
      {-3.25f, 0.1f, true, -3.2f}, {-3.24f, 0.1f, true, -3.1f},       {0.f, 0.1f, false, -0.1f},
      {9.96f, 0.1f, true, 10.1f},  {-12.345f, 0.01f, false, -12.36f}, {2.f, 0.1f, false, 1.9f},
      {0.05f, 0.1f, true, 0.2f},   {-0.04f, 0.1f, false, -0.1f},      {799.95f, 0.1f, true, 800.1f},
  };
  // The tolerance is needed because tenths and hundredths have no exact float form.
  for (const Case& c : cases)
    EXPECT_NEAR(SpeakerCommands::stepValue(c.value, c.resolution, c.up), c.expected, 1e-4)
        << c.value << (c.up ? " up" : " down");
}

TEST_F(SpeakerCommandsTest, StepCommandsMoveTheirParameterWithinItsRange) {
  auto speaker = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  // Between two multiples and just under the maximum: the step alone would give 10.1, as in the
  // table above, and the parameter's range cuts that to 10.0.
  setNumberAt(*speaker, "line/ch1/volume", 9.96, false);
  EXPECT_TRUE(run(*speaker, "Increase Volume"));
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "line/ch1/volume"), 10.0);  // clamped to the maximum
  EXPECT_TRUE(run(*speaker, "Decrease Volume"));
  // One step of 0.1 down from the clamped 10.0, not from the 10.1 that was asked for.
  EXPECT_NEAR(numberAt(*speaker, "line/ch1/volume"), 9.9, 1e-5);
  EXPECT_TRUE(run(*speaker, "Volume Unity"));
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "line/ch1/volume"), 0.0);
  // The speaker's command buttons run the same commands.
  paramAt(*speaker, "volumeUp")->performUpdate();
  // Counted from the unity value 0.0 set just before, so one press of the button is exactly one
  // step.
  EXPECT_NEAR(numberAt(*speaker, "line/ch1/volume"), 0.1, 1e-5);
  paramAt(*speaker, "volumeUnity")->performUpdate();
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "line/ch1/volume"), 0.0);

  setNumberAt(*speaker, "line/ch1/delay", 0.0, false);
  EXPECT_TRUE(run(*speaker, "Decrease Delay"));
  // The step would lead to -0.1, which the range cuts back to 0; the command still reports that it
  // was handled.
  EXPECT_DOUBLE_EQ(numberAt(*speaker, "line/ch1/delay"), 0.0);  // the minimum
  EXPECT_TRUE(run(*speaker, "Increase Delay"));
  EXPECT_NEAR(numberAt(*speaker, "line/ch1/delay"), 0.1, 1e-5);

  // The threshold steps by 0.01 and not by 0.1: -12.345 rounds to -12.35 and then goes down to
  // -12.36.
  setNumberAt(*speaker, "line/ch1/limit/threshold", -12.345, false);
  EXPECT_TRUE(run(*speaker, "Decrease Threshold"));
  EXPECT_NEAR(numberAt(*speaker, "line/ch1/limit/threshold"), -12.36, 1e-4);
  EXPECT_TRUE(run(*speaker, "Increase Threshold", true));  // a check changes nothing
  EXPECT_NEAR(numberAt(*speaker, "line/ch1/limit/threshold"), -12.36, 1e-4);

  // Without the parameters: handled, nothing happens.
  auto bare = makeObject<SpeakerComponent>();
  EXPECT_TRUE(run(*bare, "Increase Volume"));
  EXPECT_TRUE(run(*bare, "Volume Unity"));
}

TEST_F(SpeakerCommandsTest, MuteAndSoloToggleAndReportTheirCheckMark) {
  auto speaker = makeLinkSpeaker<QVSpeakerComponent>("A", "QV410");
  for (const char* name : {"Mute Speaker", "Solo Speaker"}) {
    // The two switches live in different places: the mute is bound among the device's parameters,
    // while solo is looked up by name on the speaker.
    IParameter* p = std::string(name) == "Mute Speaker" ? speaker->getDeviceParams().inputMute
                                                        : speaker->findParameter(CString("solo"));
    ASSERT_NE(p, nullptr) << name;
    // Starts from on, so that the first check has to report 1 and the first run has to switch off.
    p->setValue(Variant(int32_t{1}), false);
    auto mark = makeObject<CheckMark>();
    // The cast makes the conversion to the IUnknown that run takes go through ICommandState.
    EXPECT_TRUE(run(*speaker, name, true, static_cast<ICommandState*>(mark.get())));
    EXPECT_EQ(mark->mark, 1) << name;
    // The check reported the state and left the switch as it was.
    EXPECT_EQ(valueOf(p), 1.0) << name;
    EXPECT_TRUE(run(*speaker, name, true));  // no answer object: nothing reported, still true
    EXPECT_TRUE(run(*speaker, name));
    EXPECT_EQ(valueOf(p), 0.0) << name;
    // The same answer object is used again; its mark must go from 1 to 0, so a check that reported
    // nothing would be noticed.
    EXPECT_TRUE(run(*speaker, name, true, static_cast<ICommandState*>(mark.get())));
    EXPECT_EQ(mark->mark, 0) << name;
    EXPECT_TRUE(run(*speaker, name));
    EXPECT_EQ(valueOf(p), 1.0) << name;
  }
  // A speaker without an input mute passes the command on.
  auto bare = makeObject<SpeakerComponent>();
  EXPECT_FALSE(run(*bare, "Mute Speaker"));
  // The check gives the same answer as the run, so the command is not offered either. The volume
  // commands differ: they return true for the same bare speaker.
  EXPECT_FALSE(run(*bare, "Mute Speaker", true));
}

TEST_F(SpeakerCommandsTest, EveryConfirmedFactoryResetIsSentAndADeclinedOneNothing) {
  auto speaker = makeObject<RecordingSpeaker>();
  (void)speaker->initialize(nullptr);
  // The same tag by which RecordingSpeaker counts, so the switch looked at here and the resets
  // counted belong to one parameter.
  IParameter* reset = speaker->getParams().findParameterByTag(SpeakerComponent::kFactoryResetTag);
  ASSERT_NE(reset, nullptr);
  // A check only says that the command is available; nothing is sent, although confirm is already
  // true.
  EXPECT_TRUE(run(*speaker, "Factory Reset", true));
  EXPECT_EQ(speaker->resetsSent, 0);
  EXPECT_TRUE(run(*speaker, "Factory Reset"));
  EXPECT_EQ(speaker->resetsSent, 1);
  EXPECT_EQ(valueOf(reset), 1.0);
  // The switch stays at 1; the second reset is sent all the same.
  EXPECT_TRUE(run(*speaker, "Factory Reset"));
  EXPECT_EQ(speaker->resetsSent, 2);
  speaker->confirm = false;
  EXPECT_TRUE(run(*speaker, "Factory Reset"));
  // Declining keeps the count at 2, yet the command returns true: the answer "no" is also a way of
  // handling it.
  EXPECT_EQ(speaker->resetsSent, 2);
}

TEST_F(SpeakerCommandsTest, TheFactoryResetQuestionDecides) {
  auto speaker = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  // Alert's queued answers are shared by the whole program, so leftovers of an earlier test would
  // be taken first.
  Alert::clearAnswers();
  // The answer is the index of the button: 1 declines and 0 confirms. It has to be queued before
  // the question is asked.
  Alert::pushAnswer(1);
  EXPECT_FALSE(speaker->confirmFactoryReset());
  EXPECT_EQ(Alert::lastText(),
            u"This will reset the speaker to its default settings.\nAre you sure you want to do this?");
  Alert::pushAnswer(0);
  EXPECT_TRUE(speaker->confirmFactoryReset());
  Alert::clearAnswers();
}

TEST_F(SpeakerCommandsTest, ResetEqPutsTheInputEqAndFiltersBackToTheirDefaults) {
  auto speaker = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  UniversalComponent* eq = speaker->getInputEq();
  UniversalComponent* filters = speaker->getInputFilters();
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(filters, nullptr);
  // The first parameter of each component stands for the rest of its set.
  IParameter* band = eq->getParams().getParameterAt(0);
  IParameter* filter = filters->getParams().getParameterAt(0);
  IParameter* peqOn = speaker->findParameter(CString("remote_peq_on"));
  ASSERT_TRUE(band && filter && peqOn);
  // The defaults are read from the parameters themselves, so the test does not depend on their
  // actual values.
  Variant bandDefault, filterDefault, peqDefault;
  band->getDefault(bandDefault);
  filter->getDefault(filterDefault);
  peqOn->getDefault(peqDefault);
  band->setNormalized(0.9f, false);
  filter->setNormalized(0.9f, false);
  // Flips the switch away from its default, whichever that is: a default of 1 gives 0 and a
  // default of 0 gives 1. A fixed value could equal the default and prove nothing.
  peqOn->setValue(Variant(int32_t{peqDefault.asInt() ? 0 : 1}), false);
  EXPECT_TRUE(run(*speaker, "Reset EQ", true));  // a check resets nothing
  // The switch is the one parameter here that is certain to differ from its default, which is why
  // the check is judged by it.
  EXPECT_NE(valueOf(peqOn), peqDefault.asDouble());
  EXPECT_TRUE(run(*speaker, "Reset EQ"));
  EXPECT_EQ(valueOf(band), bandDefault.asDouble());
  EXPECT_EQ(valueOf(filter), filterDefault.asDouble());
  EXPECT_EQ(valueOf(peqOn), peqDefault.asDouble());
}

TEST_F(SpeakerCommandsTest, ResetEqGivesEachBandTheDevicesTypeOfTheModelsDefaultKindOrNamesIt) {
  // A KR7 whose device lists its own band types: the model's default
  // "Bell" is the device's "Parametric" wherever that list puts it; a
  // device without a bell keeps its bands and the user hears which.
  const struct {
    // The band types in the device's own order; a type's value is its index in this list.
    std::vector<const char*> deviceTypes;
    const char* afterReset;  ///< null: left as it was, and named
  } cases[] = {
      {{"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"}, "Parametric"},
      {{"Parametric", "Hi Pass"}, "Parametric"},
      {{"Hi Pass", "Low Shelf"}, nullptr},
  };
  for (const auto& c : cases) {
    // The speaker is taken from a root because the root is what replaces a parameter's list of
    // entries.
    auto root = makeObject<SpeakerRootComponent>(String("KR7"));
    SpeakerComponent* speaker = root->getSpeaker();
    ASSERT_NE(speaker, nullptr);
    std::vector<String> entries;
    for (const char* t : c.deviceTypes) entries.emplace_back(t);
    std::vector<IParameter*> types;
    // Collects "eqtype1", "eqtype2" and so on until a path finds nothing; the count after the loop
    // makes sure that it did not stop early.
    for (int band = 1; IParameter* type =
                           speaker->findParameterByPath(CString(("line/ch1/eq/eqtype" + std::to_string(band)).c_str()));
         ++band)
      types.push_back(type);
    ASSERT_EQ(types.size(), 8u);
    for (IParameter* type : types) {
      // The device's list has to be in place before the value is set, since the value 1 is an
      // index into it.
      ASSERT_TRUE(root->replaceEntries(type, entries));
      // The start differs from the expected bell in both lists that have one: the reset must go
      // from index 1 to 3 in the first case and from 1 to 0 in the second. In the third case index
      // 1 is "Low Shelf" and must stay.
      type->setValue(Variant(int64_t{1}), false);  // the device's second type
    }
    Alert::clearAnswers();
    // Answers the notice that the third case brings up; the first two cases leave it unused.
    Alert::pushAnswer(0);
    // The last text outlasts clearAnswers, so "no notice" can only be seen as a text that has not
    // changed.
    const std::u16string before = Alert::lastText();
    speaker->resetEQ();
    for (IParameter* type : types) {
      String text;
      type->toString(text);
      // Compared as text, because the same type has a different index in each list.
      EXPECT_EQ(toUtf8(text), c.afterReset ? c.afterReset : c.deviceTypes[1]) << c.deviceTypes.size();
    }
    if (c.afterReset) {
      EXPECT_EQ(Alert::lastText(), before) << "nothing to tell";
    } else {
      // All eight bands lack a match, so the notice names all of them, in band order.
      EXPECT_EQ(Alert::lastText(),
                ResetNotice::textOf({CString("eqtype1"), CString("eqtype2"), CString("eqtype3"), CString("eqtype4"),
                                     CString("eqtype5"), CString("eqtype6"), CString("eqtype7"), CString("eqtype8")}));
      // The expected text above comes from ResetNotice itself, so this looks for words the user
      // can read in place of "eqtype1, eqtype2".
      EXPECT_NE(Alert::lastText().find(u"band 1, band 2"), std::u16string::npos);
    }
    // Drops the answer that the first two cases did not use, before the next case queues its own.
    Alert::clearAnswers();
  }
}

TEST_F(SpeakerCommandsTest, SelectAddUnslaveAndDissolve) {
  auto master = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  auto slave = makeLinkSpeaker<DovrinSpeakerComponent>("B");
  auto third = makeLinkSpeaker<DovrinSpeakerComponent>("C");
  auto other = makeLinkSpeaker<DovrinSpeakerComponent>("D", "K6");
  SpeakerLinkManager* links = SpeakerLinkManager::instance();

  // Select Slave is offered to every speaker that is no master.
  EXPECT_TRUE(run(*slave, "Select Slave", true));
  // Linking takes two steps: one speaker is selected as the pending slave, then another adds it.
  // Without a selection there is nothing to add.
  EXPECT_FALSE(run(*master, "Add Slave", true));  // nothing selected yet
  EXPECT_TRUE(run(*slave, "Select Slave"));
  EXPECT_EQ(links->getPendingSlave(), slave.get());
  EXPECT_TRUE(run(*master, "Add Slave", true));
  // The pending slave is the default model and this speaker is a "K6"; only equal models can be
  // linked.
  EXPECT_FALSE(run(*other, "Add Slave", true));  // another model
  EXPECT_TRUE(run(*master, "Add Slave"));
  // The commands write "ctrl_id", and the link groups follow from the signals of that change, so
  // these must be delivered before the result is looked at.
  pumpSignals();
  // A group is marked by the master's id in every member's "ctrl_id". The master carries its own
  // id there, which is what makes it a master.
  EXPECT_EQ(toUtf8(master->getControlId()), "A");
  EXPECT_EQ(toUtf8(slave->getControlId()), "A");
  // Adding uses up the selection, so each further slave has to be selected anew.
  EXPECT_EQ(links->getPendingSlave(), nullptr);
  EXPECT_FALSE(run(*master, "Add Slave", true));     // again without a new selection
  EXPECT_FALSE(run(*master, "Select Slave", true));  // a master is no slave

  ASSERT_TRUE(run(*third, "Select Slave"));
  ASSERT_TRUE(run(*master, "Add Slave"));
  pumpSignals();
  SpeakerLinkHandler* handler = links->findHandler(master.get());
  ASSERT_NE(handler, nullptr);
  // The third speaker joined the group that was there; with the master counted, it has three
  // members.
  ASSERT_EQ(handler->countMembers(), 3);
  // The master holds the first place in the group.
  EXPECT_EQ(handler->getSpeaker(0), master.get());

  // Unslave: the speaker leaves, the others stay.
  EXPECT_FALSE(run(*other, "Unslave", true));
  EXPECT_TRUE(run(*third, "Unslave", true));
  EXPECT_TRUE(run(*third, "Unslave"));
  pumpSignals();
  EXPECT_TRUE(third->getControlId().isEmpty());
  // The handler found earlier is still the group's own: a group that keeps a slave is not rebuilt
  // when another leaves.
  EXPECT_EQ(handler->countMembers(), 2);
  // Puts the third speaker back, so that dissolving has to clear more than one slave.
  ASSERT_TRUE(run(*third, "Select Slave"));
  ASSERT_TRUE(run(*master, "Add Slave"));
  pumpSignals();

  // Dissolve on any member clears every member's link id and the handler.
  ASSERT_TRUE(run(*other, "Select Slave"));
  // Asked of a slave on purpose: dissolving is not reserved for the master.
  EXPECT_TRUE(run(*slave, "Dissolve Group", true));
  EXPECT_TRUE(run(*slave, "Dissolve Group"));
  pumpSignals();
  for (SpeakerComponent* s : {master.get(), slave.get(), third.get()})
    EXPECT_TRUE(s->getControlId().isEmpty()) << toUtf8(s->getId());
  EXPECT_EQ(links->countHandlers(), 0);
  // The selection made just before dissolving is gone as well, although that speaker was never a
  // member.
  EXPECT_EQ(links->getPendingSlave(), nullptr);
}

TEST_F(SpeakerCommandsTest, AddSlaveRunWithoutItsCheckStillRefusesAnotherModel) {
  auto master = makeLinkSpeaker<DovrinSpeakerComponent>("A", "KR7");
  auto slave = makeLinkSpeaker<DovrinSpeakerComponent>("B", "K6");
  ASSERT_TRUE(run(*slave, "Select Slave"));
  // No check comes first here, so the run itself has to compare the models: "KR7" against "K6".
  EXPECT_TRUE(run(*master, "Add Slave"));  // handled: the selection ends
  pumpSignals();
  // The refusal comes before anything is written: not even the master has taken its own id as link
  // id.
  EXPECT_TRUE(master->getControlId().isEmpty());
  EXPECT_TRUE(slave->getControlId().isEmpty());
  EXPECT_EQ(SpeakerLinkManager::instance()->getPendingSlave(), nullptr);
  EXPECT_EQ(SpeakerLinkManager::instance()->countHandlers(), 0);
}

TEST(SpeakerCommandTable, AnnouncesItsFifteenRowsInOrder) {
  // The position counts as well as the name, since each row is compared with the name at the same
  // index.
  const char* names[] = {"Select Slave",       "Add Slave",    "Dissolve Group", "Unslave",        "Increase Volume",
                         "Decrease Volume",    "Volume Unity", "Increase Delay", "Decrease Delay", "Increase Threshold",
                         "Decrease Threshold", "Mute Speaker", "Solo Speaker",   "Reset EQ",       "Factory Reset"};
  int i = 0;
  // The table has no length of its own; a row without a category ends it.
  for (const CommandRow<SpeakerCommands>* row = SpeakerCommands::kCommands; row->category; ++row, ++i) {
    // Stops the test at a sixteenth row, before names would be read past its end.
    ASSERT_LT(i, 15);
    EXPECT_STREQ(row->category, "Speaker");
    EXPECT_STREQ(row->name, names[i]);
  }
  // Catches a table that is too short, which the loop alone would let pass.
  EXPECT_EQ(i, 15);
}
