#pragma once

#include <cstdint>
#include <vector>

#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "params/components/component.h"
#include "speakers/groups/groupsettingsroom.h"

class GroupSettingsComponent;
class SpeakerComponent;
class SpeakerGroup;
class SpeakerNetworkItem;
class SpeakerPosition;

/// One room of a venue: an ordered list of groups holding the positions of
/// live or absent speakers, the room screen's parameters ("roomTitle",
/// "muteAll", "viewNetwork", "viewGroupInspector", "closeInspector",
/// "locked", "roomLabel", "comments"), the group settings of its speakers
/// (its one child), and the room-wide operations: Mute All, solo, the lock,
/// the edit-mode label and the network browser and group inspector windows.
/// It reads and writes the room level of the venue file.
///
/// A speaker of the room is a live speaker with a speaker component that a
/// position of one of its groups holds; each is visited once, even when a
/// Master group reaches it too.
///
/// Owns its groups (and through them the positions) and its group settings
/// (as child). The speaker inspector (the one start-up made, reached
/// through VenueServices) is lent and observed until it goes.
/// GUI thread only.
class SpeakerRoom : public Component, public GroupSettingsRoom {
  DECLARE_CLASS(SpeakerRoom, Component)
 public:
  /// Parameter tags.
  enum Tags : int32_t {
    kMuteAll = 101,
    kLocked = 102,
    kRoomLabel = 103,
    kViewNetwork = 104,
    kViewGroupInspector = 105,
    kCloseInspector = 106,
  };
  /// Names of the parameters the room screen and tests reach.
  static constexpr const char* kRoomTitleParam = "roomTitle";
  static constexpr const char* kViewGroupInspectorParam = "viewGroupInspector";
  /// The forms of the windows the room opens and closes.
  static constexpr const char* kNetworkBrowserForm = "NetworkBrowser";
  static constexpr const char* kGroupInspectorForm = "GroupInspector";

  /// The parameters, a new room id, no group, the group settings bound and
  /// initialised; observes the speaker inspector when there is one.
  SpeakerRoom();
  /// Every field copied, the groups deep (each clone linked to this room);
  /// the copy has group settings of its own.
  SpeakerRoom(const SpeakerRoom& other);
  /// Unbinds the group settings, stops observing the inspector, releases
  /// the groups.
  ~SpeakerRoom() override;

  // --- groups ---
  /// The groups in order (owning; lent).
  const ObjectArray& getGroups() const { return groups_; }
  /// Appends group (retained) and links it to this room. False for null or
  /// when the list cannot grow.
  [[nodiscard]] bool addGroup(SpeakerGroup* group);
  /// All groups replaced by one "Tops" group; signals "changed".
  void resetGroups();
  /// The positions of the non-Master groups.
  int32_t countPositions() const override;
  /// The first position, in group and iteration order, with this speaker id
  /// (lent), or null.
  SpeakerPosition* findPosition(const String& speakerID) const;
  /// True when a position of the room holds item's speaker id.
  bool containsSpeaker(SpeakerNetworkItem* item) const;
  /// True when a group's iteration yields position.
  bool containsPosition(const SpeakerPosition* position) const;
  /// The live speakers of the room, each once, in group and position order.
  std::vector<ObjectReference<SpeakerComponent>> collectSpeakers() const;

  const String& getRoomID() const { return roomID_; }
  bool isActive() const { return active_; }
  bool isLocked() const;
  /// The group settings (lent; never null).
  GroupSettingsComponent* getGroupSettings() const { return groupSettings_; }
  int64_t getLastLayoutTicks() const { return lastLayoutTicks_; }
  /// A tick other than 0 is a change of the layout for the next autosave.
  void setLastLayoutTicks(int64_t ticks);

  // --- speakers entering and leaving ---
  /// The position's live speaker joins the group settings and follows an
  /// active Mute All.
  void attachSpeaker(SpeakerPosition* position);
  /// item's speaker leaves: "solo" disabled, its join job cancelled.
  void detachSpeaker(SpeakerNetworkItem* item);

  // --- room-wide operations ---
  void setActive(bool state);
  void setMuteAll(bool on);
  /// speaker alone unmuted and soloed; Mute All off.
  void soloSpeaker(SpeakerComponent* speaker);
  /// Unless forced, only when a speaker is soloed: every speaker unmuted,
  /// none soloed.
  void clearSolo(bool force);
  /// "muteAll" to 0 without notification.
  void resetMuteAll();
  void updateRoomLabel();
  void closeInspectors();
  void applyNetworkView();
  /// Posts "changed", signals "roomempty", keeps "muteAll" in step with
  /// whether the room has positions.
  void updateRoomState();

  // --- GroupSettingsRoom ---
  ISubject* getRoomSubject() override { return asSubject(); }
  IParameter* getRoomTitleParam() override { return roomTitleParam_; }
  /// Every live speaker each group's iteration reaches (twice through a
  /// Master group).
  std::vector<ObjectReference<SpeakerComponent>> collectLiveSpeakers() override;

  // --- Component ---
  bool paramChanged(IParameter* parameter) override;
  void notify(ISubject* subject, IMessage& message) override;
  /// "roomempty"; others as Component.
  bool getProperty(Variant& value, const CString& name) override;
  /// Yields the groups, not the child nodes.
  [[nodiscard]] ObjectReference<Iterator> newChildIterator() const override;
  /// The room level of the venue file.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Always true; attaches the speakers that are online and in no other
  /// room, then signals "roomConfigured" and "changed".
  [[nodiscard]] bool load(const Storage& storage) override;

 private:
  void buildParameters();
  void makeGroupSettings();
  void observeInspector();
  IParameter* param(int32_t tag) const { return getParams().findParameterByTag(tag); }
  bool isOn(int32_t tag) const;
  void setParam(int32_t tag, const Variant& value, bool notify);
  /// The speaker's input mute (lent), or null.
  static IParameter* muteOf(SpeakerComponent* speaker);

  String roomID_;
  ObjectArray groups_;
  bool active_ = false;
  GroupSettingsComponent* groupSettings_ = nullptr;  // lent: the child
  /// Speakers (by id) that were muted already when Mute All went on.
  std::vector<String> mutedBeforeMuteAll_;
  bool savedLocked_ = false;
  int64_t lastLayoutTicks_ = 0;
  Component* speakerInspector_ = nullptr;  // lent, observed
  IParameter* roomTitleParam_ = nullptr;   // lent: own parameter
};
