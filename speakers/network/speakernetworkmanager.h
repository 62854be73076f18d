#pragma once

#include "core/object/singleton.h"
#include "core/text/string.h"
#include "params/components/runtimeenvironment.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "remote/network/networkpresentationmanager.h"

class SpeakerComponent;
class SpeakerNetworkItem;

/// The list of the speakers on the network: the network browser
/// "SpeakerNetwork" whose items are SpeakerNetworkItems, one per server of
/// device type "SPK" (any other type is not listed). When a speaker goes,
/// its room lets go of it before the item is removed.
///
/// One instance per process (instance()), a child of the runtime root,
/// which owns it; the network managers are lent. GUI thread only.
class SpeakerNetworkManager : public NetworkPresentationManager, public Singleton<SpeakerNetworkManager, RootHeld> {
  DECLARE_CLASS_ABSTRACT(SpeakerNetworkManager, NetworkPresentationManager)
 public:
  /// The device type listed (exact, case-sensitive).
  static constexpr const char* kDeviceType = "SPK";
  static constexpr const char* kName = "SpeakerNetwork";

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  /// A manager on network and files (lent; null: the process-wide ones).
  /// Not the process-wide one: tests and benchmarks make their own.
  explicit SpeakerNetworkManager(Korvalis::ZEL::INetworkManager* network = nullptr,
                                 Korvalis::ZEL::IFileTransferManager* files = nullptr);
  /// Signals "destroyed"; forgets the process-wide pointer when it is this.
  ~SpeakerNetworkManager() override;

  /// A new SpeakerNetworkItem, or null when the device type is not "SPK".
  /// While discovery runs it is only subscribed (SpeakerNetworkItem::Build::
  /// kLater) and completed before it is listed.
  [[nodiscard]] ObjectReference<NetworkItem> createItem(ServerDescription* description) override;
  /// True: a burst of speakers is subscribed before their trees are built.
  bool completesItemsAfterPump() const override { return true; }
  /// Builds the speaker item's tree and the rest of it.
  void completeItem(NetworkItem* item) override;
  /// The room that holds the speaker lets go of it, then the base removal.
  void removeItem(NetworkItem* item) override;

  /// The first listed speaker item whose identifier equals id exactly
  /// (lent), or null.
  SpeakerNetworkItem* findItemBySpeakerId(const String& id) const;
  /// The listed speaker item whose speaker component is speaker (lent), or
  /// null.
  SpeakerNetworkItem* findItemForSpeaker(const SpeakerComponent* speaker) const;
  /// The listed speaker items, in list order (lent).
  int32_t countSpeakerItems() const;
  SpeakerNetworkItem* getSpeakerItem(int32_t index) const;

  /// Signals message id with item as its argument to the observers now.
  void signalSpeakerItem(const char* id, SpeakerNetworkItem* item);

 private:
  Korvalis::ZEL::INetworkManager* network_;
  Korvalis::ZEL::IFileTransferManager* files_;
};
