#pragma once

#include "remote/network/networkpresentationmanager.h"

/// The network browser of the speakers: "SpeakerNetwork", listing every
/// server of device type "SPK" and nothing else. Until the speaker model
/// gives the speakers items of their own, a speaker is a plain NetworkItem.
///
/// The network manager is lent (the process-wide one by default). GUI
/// thread only.
class SpeakerNetworkManager : public NetworkPresentationManager {
  DECLARE_CLASS_ABSTRACT(SpeakerNetworkManager, NetworkPresentationManager)
 public:
  /// The device type listed.
  static constexpr const char* kDeviceType = "SPK";

  explicit SpeakerNetworkManager(Korvalis::ZEL::INetworkManager* network = nullptr);

  /// A new item for a speaker; null for any other device type.
  [[nodiscard]] ObjectReference<NetworkItem> createItem(ServerDescription* description) override;
};
