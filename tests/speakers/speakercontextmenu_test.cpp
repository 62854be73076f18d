// The context menu of a Dovrin speaker: which of the speaker commands it
// offers as the speaker's room and link state change, and the entries run
// on the speaker they were made for. QV speakers offer none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/menus/menu.h"
#include "platform/gui/menus/menucommand.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "tests/platform/gui/menutesting.h"
#include "tests/speakers/linktesting.h"
#include "tests/speakers/norooms.h"
#include "tests/speakers/speakertesting.h"

namespace {

/// Rooms that hold the speakers they are told to.
class HoldingRooms final : public NoRooms {
 public:
  bool holdsSpeaker(SpeakerComponent* speaker) override { return speaker == held; }
  SpeakerComponent* held = nullptr;
};

/// The menu a context menu request on speaker gets.
struct SpeakerMenu {
  explicit SpeakerMenu(SpeakerComponent& speaker) : menu(new Menu) { result = speaker.appendContextMenu(menu); }
  ~SpeakerMenu() { menu->release(); }
  SpeakerMenu(const SpeakerMenu&) = delete;
  SpeakerMenu& operator=(const SpeakerMenu&) = delete;

  std::vector<std::string> entries() const { return menuEntries(menu); }
  /// Runs the entry titled title as a user's choice would; false when the
  /// menu has no such entry.
  bool choose(const char* title) const {
    MenuItem item;
    for (int32_t i = 0; menu->getItem(i, item); ++i)
      if (item.kind == MenuItem::kCommand && menuEntries(menu)[static_cast<size_t>(i)] == title)
        return MenuCommand::run(item);
    return false;
  }

  Menu* menu;
  tresult result;
};

using Entries = std::vector<std::string>;

class SpeakerContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)SpeakerLinkManager::instance();  // made at start, before any speaker
    SpeakerRoomServices::install(&rooms);
  }
  void TearDown() override {
    clearLinks();
    SpeakerRoomServices::install(nullptr);
  }
  HoldingRooms rooms;
};

}  // namespace

TEST_F(SpeakerContextMenu, OffersTheCommandsTheSpeakersStateAllows) {
  auto a = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  auto b = makeLinkSpeaker<DovrinSpeakerComponent>("B");
  const Entries lone{"-", "Mute Speaker", "-", "Select Slave", "Unslave"};
  EXPECT_EQ(SpeakerMenu(*a).entries(), lone);
  EXPECT_EQ(SpeakerMenu(*a).result, kResultOk);

  rooms.held = a.get();
  EXPECT_EQ(SpeakerMenu(*a).entries(),
            (Entries{"-", "Mute Speaker", "-", "Solo Speaker", "-", "Select Slave", "Unslave"}));
  EXPECT_EQ(SpeakerMenu(*b).entries(), lone) << "only a speaker a room holds can solo";
  rooms.held = nullptr;

  SpeakerLinkManager::instance()->setPendingSlave(b.get());
  EXPECT_EQ(SpeakerMenu(*a).entries(), (Entries{"-", "Mute Speaker", "-", "Select Slave", "Add Slave", "Unslave"}));
  SpeakerLinkManager::instance()->setPendingSlave(nullptr);

  // A link group led by A: its master may dissolve it, its slave has nothing
  // to leave from here.
  setControlIdFromDevice(*a, "A");
  setControlIdFromDevice(*b, "A");
  EXPECT_EQ(SpeakerMenu(*a).entries(), (Entries{"-", "Mute Speaker", "-", "Select Slave", "Dissolve Group"}));
  EXPECT_EQ(SpeakerMenu(*b).entries(), (Entries{"-", "Mute Speaker", "-", "Select Slave"}));

  // Once its master is gone the slave may leave.
  setControlIdFromDevice(*a, "");
  EXPECT_EQ(SpeakerMenu(*b).entries(), (Entries{"-", "Mute Speaker", "-", "Select Slave", "Unslave"}));
  EXPECT_EQ(SpeakerMenu(*a).entries(), lone);
}

TEST_F(SpeakerContextMenu, EntriesRunOnTheSpeakerTheyWereMadeFor) {
  auto a = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  auto b = makeLinkSpeaker<DovrinSpeakerComponent>("B");
  IParameter* muteA = a->getDeviceParams().inputMute;
  IParameter* muteB = b->getDeviceParams().inputMute;
  ASSERT_TRUE(muteA && muteB);
  ASSERT_EQ(valueOf(muteA), 0.0);

  EXPECT_TRUE(SpeakerMenu(*a).choose("Mute Speaker"));
  EXPECT_EQ(valueOf(muteA), 1.0);
  EXPECT_EQ(valueOf(muteB), 0.0);
  EXPECT_TRUE(SpeakerMenu(*a).choose("Mute Speaker"));
  EXPECT_EQ(valueOf(muteA), 0.0);

  // B chosen as the slave, added from A's menu: both follow A.
  EXPECT_TRUE(SpeakerMenu(*b).choose("Select Slave"));
  EXPECT_EQ(SpeakerLinkManager::instance()->getPendingSlave(), b.get());
  EXPECT_TRUE(SpeakerMenu(*a).choose("Add Slave"));
  pumpSignals();
  EXPECT_EQ(toUtf8(a->getControlId()), "A");
  EXPECT_EQ(toUtf8(b->getControlId()), "A");

  EXPECT_TRUE(SpeakerMenu(*a).choose("Dissolve Group"));
  pumpSignals();
  EXPECT_TRUE(a->getControlId().isEmpty());
  EXPECT_TRUE(b->getControlId().isEmpty());
  EXPECT_EQ(SpeakerLinkManager::instance()->countHandlers(), 0);
}

TEST_F(SpeakerContextMenu, QvSpeakersAndMissingMenusGetNothing) {
  auto qv = makeLinkSpeaker<QVSpeakerComponent>("Q", "QV410");
  SpeakerMenu fromQv(*qv);
  EXPECT_EQ(fromQv.result, kNotImplemented);
  EXPECT_TRUE(fromQv.entries().empty());
  auto a = makeLinkSpeaker<DovrinSpeakerComponent>("A");
  EXPECT_EQ(a->appendContextMenu(nullptr), kInvalidArgument);
}
