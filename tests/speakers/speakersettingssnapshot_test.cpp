// The speaker settings snapshot: what the filter keeps out, what a
// snapshot holds, what applying one changes (and sends), and the snapshot
// as clipboard text between two speakers.

#include "speakers/components/speakersettingssnapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/attributes/attributes.h"
#include "remote/client/clipboarditem.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakersettingsfilter.h"
#include "tests/speakers/linktesting.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// A Dovrin speaker ("DovrinSpeaker", four outputs) that records the paths
/// of what it hands on towards its device.
class SendingSpeaker : public DovrinSpeakerComponent {
 public:
  SendingSpeaker() : DovrinSpeakerComponent(String("DovrinSpeaker")) {}
  // Counts the call first, then lets the base class handle it, so the speaker behaves as it would
  // without the counting. The key is what getName() gives and nothing else: two parameters with
  // equal names would share one entry. A null parameter is not counted but is still passed on.
  bool paramChanged(IParameter* p) override {
    if (p) ++sent[p->getName().str()];
    return DovrinSpeakerComponent::paramChanged(p);
  }
  std::map<std::string, int> sent;
};

Attributes* child(Attributes& list, const char* name) { return list.getAttributes(CString(name)); }

bool has(Attributes& list, const char* name) { return list.contains(CString(name)); }

class SnapshotTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT has left the test body early, so links made by one test do not
  // reach the next.
  void TearDown() override { clearLinks(); }
};

}  // namespace

TEST(SpeakerSettingsFilter, AcceptsTheUsersSettingsOnly) {
  // The rows come in near pairs that pin how exact the match is. Case counts: "output" is refused,
  // "Output" passes. So does the whole name: "name" is refused but "names" passes, and "contour"
  // passes while "contourname" and "contour2" do not. The kind matters too: "dev" is refused as a
  // component, yet the parameter "devgain" passes. The last three rows hold names that are
  // otherwise accepted, under kinds the filter does not know.
  struct Row {
    const char* kind;
    const char* name;
    bool accepted;
  } rows[] = {
      {"Component", "groupeq", false},
      {"Component", "multilimiter", false},
      {"Component", "xover", false},
      {"Component", "output", false},
      {"Component", "deveq", false},
      {"Component", "dev", false},
      {"Component", "firmwareupdate", false},
      {"Component", "line", true},
      {"Component", "ch1", true},
      {"Component", "outputs", true},
      {"Component", "Output", true},
      {"Component", "", true},
      {"Parameter", "contour", true},
      {"Parameter", "contourname", false},
      {"Parameter", "contour2", false},
      {"Parameter", "amplevel1", false},
      {"Parameter", "linkCh_1_2", false},
      {"Parameter", "ctrl_id", false},
      {"Parameter", "presetloading", false},
      {"Parameter", "nickname", false},
      {"Parameter", "name", false},
      {"Parameter", "grill_led_on", false},
      {"Parameter", "names", true},
      {"Parameter", "volume", true},
      {"Parameter", "Nickname", true},
      {"Parameter", "devgain", true},
      {"Param", "volume", false},
      {"component", "line", false},
      {"", "volume", false},
  };
  auto filter = makeObject<SpeakerSettingsFilter>();
  for (const Row& row : rows) {
    // Saving and loading must give the same answer for a row. If only saving filtered, a snapshot
    // from elsewhere could still bring in a name or a link.
    EXPECT_EQ(filter->acceptSave(row.kind, row.name, nullptr), row.accepted) << row.kind << " " << row.name;
    EXPECT_EQ(filter->acceptLoad(row.kind, row.name, nullptr), row.accepted) << row.kind << " " << row.name;
  }
  // A null kind or name is refused, unlike the empty component name in the table, which is
  // accepted.
  EXPECT_FALSE(SpeakerSettingsFilter::accept(nullptr, "line"));
  EXPECT_FALSE(SpeakerSettingsFilter::accept("Component", nullptr));
}

TEST_F(SnapshotTest, HoldsTheInputChannelButNoOutputsFirmwareNameOrLink) {
  auto speaker = makeObject<SendingSpeaker>();
  (void)speaker->initialize(nullptr);
  auto snapshot = makeObject<Attributes>();
  // The test has set no value before this save, so the volume and delay found below show that a
  // setting need not be changed first to be stored.
  saveComponentSettings(*speaker, *snapshot);
  Attributes* line = child(*snapshot, "line");
  ASSERT_NE(line, nullptr);
  Attributes* ch1 = child(*line, "ch1");
  ASSERT_NE(ch1, nullptr);
  EXPECT_TRUE(has(*ch1, "volume"));
  EXPECT_TRUE(has(*ch1, "delay"));
  for (const char* left : {"name", "amplevel1", "amplevel6", "contourvolume"}) EXPECT_FALSE(has(*ch1, left)) << left;
  for (const char* left : {"output", "firmwareupdate", "nickname", "ctrl_id", "grill_led_on", "contourname"})
    EXPECT_FALSE(has(*snapshot, left)) << left;
  EXPECT_TRUE(has(*snapshot, "contour"));
  EXPECT_TRUE(has(*snapshot, "solo"));  // the speaker's own storable switch
  // Nothing in a snapshot is an empty set.
  for (int32_t i = 0; i < snapshot->countAttributes(); ++i) {
    Variant value;
    ASSERT_TRUE(snapshot->getAttributeValue(value, i));
    // The cast gives null for a plain value, so only nested sets are checked. The loop looks at
    // the direct entries of the snapshot and does not descend into them.
    if (auto* nested = unknownCast<Attributes>(value.asObject())) {
      EXPECT_FALSE(nested->isEmpty());
    }
  }
}

TEST_F(SnapshotTest, ApplyingSetsWhatItHoldsAndLeavesWhatItLacksButNeverNameOrLink) {
  auto source = makeObject<SendingSpeaker>();
  (void)source->initialize(nullptr);
  // These three values differ from what the target holds, so that a value taken over can be told
  // from one left alone.
  setNumberAt(*source, "line/ch1/delay", 42.0, false);
  setNumberAt(*source, "line/ch1/volume", -12.0, false);
  setNumberAt(*source, "contour", 2.0, false);
  auto snapshot = makeObject<Attributes>();
  saveComponentSettings(*source, *snapshot);
  // This is the nested list inside the snapshot, so the removal below changes what is loaded
  // later.
  Attributes* ch1 = child(*child(*snapshot, "line"), "ch1");
  ASSERT_TRUE(ch1->removeAttribute(CString("volume")));  // as an older file without it

  auto target = makeObject<SendingSpeaker>();
  (void)target->initialize(nullptr);
  paramAt(*target, "nickname")->fromString(String("Stage left"), false);
  paramAt(*target, "ctrl_id")->fromString(String("LINK"), false);
  // The source had -12 and the target has -30. With volume removed from the snapshot, -30 must
  // survive: -12 would mean the removal had no effect, and another value that loading resets what
  // it does not find.
  setNumberAt(*target, "line/ch1/volume", -30.0, false);
  setNumberAt(*target, "line/ch1/amplevel1", -5.0, false);
  setNumberAt(*target, "output/ch2/volume", -7.0, false);
  // Lets the signals of the setup run before the load, so they do not mix with those of the load.
  pumpSignals();
  loadComponentSettings(*target, *snapshot);
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/delay"), 42.0);
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/volume"), -30.0);  // lacking: as it was
  EXPECT_EQ(textOf(paramAt(*target, "nickname")), "Stage left");
  EXPECT_EQ(textOf(paramAt(*target, "ctrl_id")), "LINK");
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/amplevel1"), -5.0);
  EXPECT_DOUBLE_EQ(numberAt(*target, "output/ch2/volume"), -7.0);  // outputs are never in a snapshot
  // Top-level settings go to the device with update; name and link do not.
  EXPECT_GE(target->sent["contour"], 1);
  EXPECT_EQ(target->sent.count("nickname"), 0u);
  EXPECT_EQ(target->sent.count("ctrl_id"), 0u);
}

TEST_F(SnapshotTest, AChildWithoutSettingsInTheSnapshotKeepsItsOwn) {
  auto target = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  setNumberAt(*target, "line/ch1/delay", 300.0, false);
  setNumberAt(*target, "line/ch1/limit/threshold", -20.0, false);
  auto snapshot = makeObject<Attributes>();
  // The snapshot is built by hand with one top-level number and no "line" entry, so loading meets
  // a child, and its nested "limit", for which it has nothing.
  snapshot->setAttribute(CString("contour"), Variant(int32_t{1}), 0);
  loadComponentSettings(*target, *snapshot);
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/delay"), 300.0);
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/limit/threshold"), -20.0);
  EXPECT_DOUBLE_EQ(numberAt(*target, "contour"), 1.0);
}

TEST_F(SnapshotTest, ASnapshotOfTheOtherFamilyLeavesWhatItDoesNotName) {
  auto qv = makeLinkSpeaker<QVSpeakerComponent>("Q", "QV410");
  setNumberAt(*qv, "line/ch1/delay", 12.0, false);
  auto snapshot = makeObject<Attributes>();
  saveComponentSettings(*qv, *snapshot);
  auto dovrin = makeLinkSpeaker<DovrinSpeakerComponent>("D");
  // 99 differs from the 12 in the snapshot, so reading 12 afterwards proves that the load wrote
  // it.
  setNumberAt(*dovrin, "line/ch1/delay", 99.0, false);
  setNumberAt(*dovrin, "remote_comp_on", 1.0, false);
  loadComponentSettings(*dovrin, *snapshot);
  EXPECT_DOUBLE_EQ(numberAt(*dovrin, "line/ch1/delay"), 12.0);  // same name in both families
  EXPECT_DOUBLE_EQ(numberAt(*dovrin, "remote_comp_on"), 1.0);   // only the Dovrin family has it
}

TEST_F(SnapshotTest, CopiedAsClipboardTextAndPastedOntoAnotherSpeaker) {
  auto source = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  auto target = makeLinkSpeaker<DovrinSpeakerComponent>("B");
  paramAt(*target, "nickname")->fromString(String("Keep me"), false);
  setNumberAt(*source, "line/ch1/delay", 17.5, false);
  setNumberAt(*source, "line/ch1/amplevel2", -3.0, false);
  auto copy = makeObject<ClipboardItem>();
  // The filter has to be in place before the copy, since it decides what goes into the text.
  copy->setFilter(makeObject<SpeakerSettingsFilter>()->asUnknown());
  ASSERT_TRUE(copy->copyFromComponent(*source));
  MemoryStreamObject& text = copy->getTextBuffer();
  // Takes the bytes by length, without relying on a terminating zero, and keeps its own copy of
  // the text for the paste.
  const std::string json(static_cast<const char*>(text.getData()), static_cast<size_t>(text.getLength()));
  // The quotes make this match the whole key. The two searches below leave them out, so "amplevel"
  // also catches numbered names such as "amplevel2".
  EXPECT_NE(json.find("\"delay\""), std::string::npos);
  EXPECT_EQ(json.find("amplevel"), std::string::npos);
  EXPECT_EQ(json.find("nickname"), std::string::npos);

  // Pasted from text, as from the clipboard of another program.
  auto paste = makeObject<ClipboardItem>();
  paste->setFilter(makeObject<SpeakerSettingsFilter>()->asUnknown());
  // Only the text passes from the first item to this one, so the paste has to parse it and cannot
  // use anything the copying item still holds.
  paste->getTextBuffer().write(json.data(), static_cast<int32_t>(json.size()));
  ASSERT_TRUE(paste->pasteToComponent(*target));
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/delay"), 17.5);
  // The source's -3 was dropped on copying, so the target keeps the 0 it had.
  EXPECT_DOUBLE_EQ(numberAt(*target, "line/ch1/amplevel2"), 0.0);
  EXPECT_EQ(textOf(paramAt(*target, "nickname")), "Keep me");
}
