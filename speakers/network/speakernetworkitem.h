#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/inetworkmanager.h"
#include "remote/network/networkitem.h"
#include "speakers/components/speakercomponent.h"

class SpeakerRootComponent;
class SpeakerNetworkManager;

/// The list entry of one discovered speaker. It owns the speaker's mirrored
/// tree (a SpeakerRootComponent, subscribed from construction on), holds
/// the selection (the speaker's "wink", so a selected speaker shows its
/// identify light), the `listable` flag that speaker linking writes, and the
/// parameters "removeFromRoom" (100), "editSpeakerProps" (101) and
/// "speakerIPAddress" (102) besides NetworkItem's.
///
/// A path lookup of "component" below the item answers the speaker
/// component, and a context menu opened on the item is the speaker
/// component's. Owns its root (terminated and released by the destructor);
/// the manager is lent. GUI thread only.
class SpeakerNetworkItem : public NetworkItem {
  DECLARE_CLASS(SpeakerNetworkItem, NetworkItem)
 public:
  enum Tags : int32_t { kRemoveFromRoom = 100, kEditSpeakerProps = 101, kSpeakerIPAddress = 102 };
  /// The command parameter that takes the speaker out of its room; a
  /// room's stand-in for an absent speaker answers to the same name.
  static constexpr const char* kRemoveFromRoomParam = "removeFromRoom";
  /// The "id" an item gets for a device that registered no identifier.
  static constexpr const char* kMissingIdentifier = "[Error]";
  /// Delay of the inspector's opening after "editSpeakerProps" (ms).
  static constexpr int32_t kOpenInspectorDelayMs = 10;
  /// The shortest time between two meter steps without a meter packet (ms).
  static constexpr int64_t kIdleIntervalMs = SpeakerComponent::kMeterStepMs;

  /// The item of description (retained; not null) on the process-wide
  /// network managers; see the .cpp for the steps (root from the model,
  /// initialised, subscribed, "id", selection, icon, parameters).
  explicit SpeakerNetworkItem(ServerDescription* description);
  /// When the item is whole: at once, or subscribed at once and built by
  /// completeBuild (so that the item of one speaker, its tree above all,
  /// holds up no other speaker's subscription).
  enum class Build { kNow, kLater };
  /// The same on the given managers (lent; they must outlive the item).
  /// With Build::kLater only the root is made and subscribed; the item has
  /// no speaker component until completeBuild.
  SpeakerNetworkItem(ServerDescription* description, Korvalis::ZEL::INetworkManager* network,
                     Korvalis::ZEL::IFileTransferManager* files, Build when = Build::kNow);
  /// Not used by the system: a copy of the NetworkItem part without a root.
  SpeakerNetworkItem(const SpeakerNetworkItem& other);
  /// Cancels its posted messages, stops observing, terminates and releases
  /// the root.
  ~SpeakerNetworkItem() override;

  /// An item made with Build::kLater: builds the speaker's tree and the
  /// rest of the item. Later calls, and calls on an item built at once, do
  /// nothing.
  void completeBuild();

  /// The root (lent), or null.
  SpeakerRootComponent* getSpeakerRoot() const { return speakerRoot_.get(); }
  /// The root's speaker component (lent), or null.
  SpeakerComponent* getSpeakerComponent() const;
  /// The description's identifier (the speaker id).
  const String& getSpeakerId() const;

  /// True when the selection parameter exists and is not 0.
  bool isSelected() const;
  /// With select and exclusive, every other speaker item of the manager is
  /// deselected first; then the selection parameter takes select (with
  /// update: it goes to the device) and the icon follows.
  void setSelected(bool select, bool exclusive);
  /// Hidden from the venue's list while false (a slave whose master is
  /// present).
  bool isListable() const { return listable_; }
  void setListable(bool state) { listable_ = state; }
  /// The icon base name and model the item asked the theme for last
  /// ("SpeakerIcon" or "SpeakerIconSelected").
  const CString& getIconName() const { return iconName_; }

  // --- NetworkItem ---
  /// The speaker's meters, at once in the pass after a meter packet (whose
  /// reading then reaches its views without waiting), and otherwise once
  /// per kIdleIntervalMs only while they move (SpeakerComponent::
  /// stepMetersWhenDue). The root's own idle work (keep-alive, deferred
  /// values, components that asked, the meters' next step among them) runs
  /// from the run loop when it is due, not from here.
  void onIdle() override;
  /// A click on the row (see click()).
  void handleCellEvent(const GuiEvent* event) override;
  /// Toggles the selection, exclusively.
  void open() override;
  /// Deselects; then, with sendGoodbye, closes the link and sends
  /// "Unsubscribe", else only ends the file transfers; the server id is
  /// forgotten either way.
  void disconnect(bool sendGoodbye) override;
  /// True when the current venue has an active room that is not locked.
  bool canDrag() override;
  /// 1003 (connection dropped): subscribes again.
  void onNetworkError(int32_t code) override;

  /// The item observes manager (lent; null: none) until it disconnects.
  void observeManager(SpeakerNetworkManager* manager);

  /// A click: with the mouse modifier bit 4 on a selected item nothing,
  /// else the selection toggles exclusively.
  void click(const GuiEvent* event);

  /// "removeFromRoom", "editSpeakerProps"; others as NetworkItem.
  bool paramChanged(IParameter* parameter) override;
  /// "changed" of the selection parameter; the posted "openInspector".
  void notify(ISubject* subject, IMessage& message) override;
  /// "component": the speaker component's node; other names as NetworkItem.
  ObjectNode* findChild(const String& name) const override;
  /// The speaker component's context menu entries; kNotImplemented
  /// without a speaker component.
  tresult appendContextMenu(IMenu* menu) override;

 private:
  void build(Korvalis::ZEL::INetworkManager* network, Korvalis::ZEL::IFileTransferManager* files, Build when);
  void bindSelection();
  void setIcon(const char* baseName);
  SpeakerNetworkManager* getSpeakerManager() const;

  ObjectReference<SpeakerRootComponent> speakerRoot_;
  IParameter* selectionParam_ = nullptr;  // lent: the speaker's "wink"
  bool listable_ = true;
  bool completed_ = false;
  SpeakerNetworkManager* observedManager_ = nullptr;  // lent
  CString iconName_;
  int64_t meterPacketsSeen_ = 0;  // the root's count at the last idle run
};
