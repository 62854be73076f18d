// The small block classes of a speaker's tree: the input's unmute rule, the
// output's developer preset copy and paste (which waits for the device's
// state), and the graphic EQ's signal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/services/clipboard.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/settings.h"
#include "remote/protocol/messageattributes.h"
#include "speakers/blocks/geqcomponent.h"
#include "speakers/blocks/inputcomponent.h"
#include "speakers/blocks/limitercomponent.h"
#include "speakers/blocks/multilimitercomponent.h"
#include "speakers/blocks/outputcomponent.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "tests/dsp/dspcomponenttesting.h"
#include "tests/speakers/norooms.h"

namespace {

/// Counts the unmutes the rooms hear of.
class RecordingRooms : public NoRooms {
 public:
  RecordingRooms() { install(this); }
  ~RecordingRooms() { install(nullptr); }
  void inputUnmutedByUser() override { ++unmutes; }
  int unmutes = 0;
};

TEST(SpeakerBlocks, ShippedTreesUseTheBlockClasses) {
  auto qv = buildShipped("Speaker");
  EXPECT_TRUE(componentAt<InputComponent>(qv.get(), "line/ch1"));
  EXPECT_TRUE(componentAt<OutputComponent>(qv.get(), "output/ch4"));
  EXPECT_TRUE(componentAt<LimiterComponent>(qv.get(), "line/ch1/limit"));
  EXPECT_TRUE(componentAt<GEQComponent>(qv.get(), "line/ch1/geq"));
  EXPECT_TRUE(componentAt<MultiLimiterComponent>(qv.get(), "output/ch2/multilimiter"));

  // The output's own parameters come first, in order, before the model's.
  auto* output = componentAt<OutputComponent>(qv.get(), "output/ch1");
  const ParamContainer& params = output->getParams();
  ASSERT_GE(params.countParameters(), 3);
  EXPECT_EQ(params.getParameterAt(0)->getName(), "devPresetCopy");
  EXPECT_EQ(params.getParameterAt(1)->getName(), "devPresetPaste");
  IParameter* alias = params.getParameterAt(2);
  EXPECT_EQ(alias->getName(), "pregainAlias");
  EXPECT_TRUE(alias->hasFlag(ParamFlags::kStorable));
}

TEST(SpeakerBlocks, OnlyAUserUnmuteEndsTheRoomsSolo) {
  RecordingRooms rooms;
  auto root = buildShipped("DovrinSpeaker");
  IParameter* mute = paramOf(componentAt<InputComponent>(root.get(), "line/ch1"), "mute");
  ASSERT_EQ(mute->getTag(), InputComponent::kTagMute);
  setFromControl(mute, Variant(1));

  // From the device or from code: no editing flag.
  setFromControl(mute, Variant(0));
  EXPECT_EQ(rooms.unmutes, 0);

  setFromControl(mute, Variant(1));
  mute->setFlag(ParamFlags::kUserEdit, true);
  setFromControl(mute, Variant(0));
  EXPECT_EQ(rooms.unmutes, 1);
  setFromControl(mute, Variant(1));  // muting is not unmuting
  EXPECT_EQ(rooms.unmutes, 1);
  // The change still reaches the device in every case.
  EXPECT_EQ(std::count(root->sent.begin(), root->sent.end(), "mute"), 5);
}

TEST(SpeakerBlocks, DeveloperPresetCopiesOneOutputToAnother) {
  auto first = buildShipped("Speaker");
  auto second = buildShipped("Speaker");
  auto* from = componentAt<OutputComponent>(first.get(), "output/ch1");
  auto* to = componentAt<OutputComponent>(second.get(), "output/ch2");
  ASSERT_TRUE(from && to);
  setFromControl(paramOf(componentAt<Component>(first.get(), "output/ch1/multilimiter"), "threshold"), Variant(-20.0));
  setFromControl(paramOf(from, "polarity"), Variant(1));

  // A paste with nothing of ours on the clipboard does nothing.
  Clipboard::instance().setText(u"{\"polarity\": 1}");
  setFromControl(paramOf(to, "devPresetPaste"), Variant(1));
  EXPECT_EQ(valueOf(paramOf(to, "polarity")), 0);

  setFromControl(paramOf(from, "devPresetCopy"), Variant(1));
  ASSERT_TRUE(Clipboard::instance().getObject());
  setFromControl(paramOf(to, "devPresetPaste"), Variant(0));
  EXPECT_EQ(valueOf(paramOf(to, "polarity")), 1);
  EXPECT_EQ(valueOf(paramOf(componentAt<Component>(second.get(), "output/ch2/multilimiter"), "threshold")), -20);
  // Both commands also reach the device like any change.
  EXPECT_NE(std::find(first->sent.begin(), first->sent.end(), "devPresetCopy"), first->sent.end());
  Clipboard::instance().setObject(nullptr);
}

TEST(SpeakerBlocks, APasteOntoASpeakerWaitsForItsDevicesState) {
  // Never started: the roots only register their link handlers with it.
  Korvalis::ZEL::NetworkManager network{Korvalis::ZEL::Settings{}};
  auto root = [&network] {
    auto r = makeObject<SpeakerRootComponent>(String("QV410"), &network, &network.getFileTransferManager());
    (void)r->initialize(nullptr);
    return r;
  };
  auto first = root(), second = root();
  auto* from = componentAt<OutputComponent>(first->getSpeaker(), "output/ch1");
  auto* to = componentAt<OutputComponent>(second->getSpeaker(), "output/ch1");
  ASSERT_TRUE(from && to);
  paramOf(from, "polarity")->setValue(Variant(1), false);
  setFromControl(paramOf(from, "devPresetCopy"), Variant(1));
  ASSERT_TRUE(Clipboard::instance().getObject());

  setFromControl(paramOf(to, "devPresetPaste"), Variant(1));
  EXPECT_EQ(valueOf(paramOf(to, "polarity")), 0);
  Clipboard::instance().setObject(nullptr);  // the paste keeps what it took
  second->applySyncData(makeObject<MessageAttributes>("Synchronize").get());
  EXPECT_EQ(valueOf(paramOf(to, "polarity")), 1);
}

TEST(SpeakerBlocks, GraphicEqSignalsBandChangesOnly) {
  auto root = buildShipped("MasterGEQ");
  auto* geq = componentAt<GEQComponent>(root.get(), "geq");
  ASSERT_TRUE(geq);
  SignalLog log(*geq);
  setFromControl(paramOf(geq, "gain12"), Variant(3.0));
  EXPECT_EQ(log.heard, std::vector<std::string>{"bandsChanged"});
  setFromControl(paramOf(geq, "on"), Variant(1));
  setFromControl(paramOf(geq, "mem_ab"), Variant(1));
  paramOf(geq, "gain31")->setValue(Variant(-2.0), false);  // as a device value arrives
  EXPECT_EQ(log.heard, (std::vector<std::string>{"bandsChanged", "bandsChanged"}));
  pump();
}

}  // namespace
