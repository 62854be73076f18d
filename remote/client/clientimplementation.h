#pragma once

#include <cstdint>

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/inetworkmanager.h"
#include "remote/client/recentedits.h"

class ClientRootComponent;
class MessageAttributes;

/// The client end of one device link, embedded in a ClientRootComponent:
/// the link handler the network library calls with every record for the
/// link, and the link's state (the device's server id, the link id, the
/// keep-alive tick, the recent edits) and the client's identity sent with
/// "Subscribe".
///
/// Registers itself with its network manager on construction (the manager
/// writes the link id) and removes itself on destruction; a handler that
/// could not register has link id 0 and removes nothing. The managers are
/// lent and must outlive it. Every record it receives goes to its root's
/// receive(). GUI thread only.
class ClientImplementation : public Korvalis::ZEL::IEventHandler {
 public:
  /// The encoding this client asks a device for ("MZ").
  static constexpr uint32_t kEncoding = Korvalis::ZEL::makePacketCode('M', 'Z');
  /// The 128-bit id under which this application derives its identifier of
  /// the machine (see SystemInformation::getDeviceIdentifier).
  static constexpr uint8_t kApplicationId[16] = {0x6e, 0x3d, 0x51, 0xa8, 0x0c, 0x9f, 0x4b, 0x27,
                                                 0x8a, 0x16, 0xd2, 0x73, 0xe5, 0x40, 0xb9, 0x1c};

  /// A registered handler for root (lent: the root embeds it) on network
  /// and files (lent). Reads the computer's model, name and identifier.
  ClientImplementation(ClientRootComponent& root, Korvalis::ZEL::INetworkManager* network,
                       Korvalis::ZEL::IFileTransferManager* files);
  /// The handler of a copied root: the same managers, client identity,
  /// options and sendingSuspended, registered anew for a link id of its own,
  /// not subscribed, no recent edits and no keep-alive sent yet.
  ClientImplementation(ClientRootComponent& root, const ClientImplementation& other);
  /// Removes the handler from the network manager when it registered.
  ~ClientImplementation();
  ClientImplementation(const ClientImplementation&) = delete;
  ClientImplementation& operator=(const ClientImplementation&) = delete;

  /// Hands the record to the root (see ClientRootComponent::receive).
  int32_t handlePacket(void* context, const Korvalis::ZEL::PacketHeader* packet) override;

  /// Sends "Subscribe" ("MJ", the client attributes in their fixed order)
  /// to serverId after opening the link to it; keeps serverId. False when
  /// the link could not be opened or the message not sent (the server id is
  /// kept all the same, so that a later "SubscriptionLost" or owner can try
  /// again).
  bool subscribe(uint32_t serverId);
  /// Gives the subscription up: cancels the pending calls of the link (when
  /// the registry exists), with tellDevice closes the link and sends
  /// "Unsubscribe" ("MJ"), ends the link's file transfers and forgets the
  /// server id.
  void unsubscribe(bool tellDevice);

  /// Sends a fixed record with sender = link id and receiver = server id.
  /// The network's answer (false: not sent).
  bool sendRecord(Korvalis::ZEL::PacketHeader& record);
  /// Encodes message with code and sends it with sender = link id and
  /// receiver = server id. False when it could not be encoded or sent.
  bool sendMessage(const MessageAttributes& message, uint32_t code);

  uint32_t getServerId() const { return serverId_; }
  uint32_t getLinkId() const { return linkId_; }
  bool isRegistered() const { return registered_; }
  bool isLinkOpen() const { return linkOpen_; }
  uint32_t getEncoding() const { return encoding_; }
  bool isSendingSuspended() const { return sendingSuspended_; }
  /// While set, local changes and edits send nothing.
  void setSendingSuspended(bool state) { sendingSuspended_ = state; }
  /// True from subscribe until the device's state or its reply to the
  /// subscription arrived (the root clears it) or unsubscribe.
  bool isAwaitingState() const { return awaitingState_; }
  void setAwaitingState(bool state) { awaitingState_ = state; }
  int64_t getLastKeepAlive() const { return lastKeepAlive_; }
  void setLastKeepAlive(int64_t tick) { lastKeepAlive_ = tick; }
  RecentEdits& getRecentEdits() { return recentEdits_; }
  const RecentEdits& getRecentEdits() const { return recentEdits_; }
  /// The managers (lent).
  Korvalis::ZEL::INetworkManager* getNetwork() const { return network_; }
  Korvalis::ZEL::IFileTransferManager* getFiles() const { return files_; }

  // --- the client's identity, sent with "Subscribe" ---
  const String& getClientName() const { return clientName_; }
  void setClientName(const String& name) { clientName_ = name; }
  const String& getClientInternalName() const { return clientInternalName_; }
  void setClientInternalName(const String& name) { clientInternalName_ = name; }
  const String& getClientType() const { return clientType_; }
  const String& getClientDescription() const { return clientDescription_; }
  /// An identifier of this machine made for this application alone, never
  /// the machine's own id.
  const String& getClientIdentifier() const { return clientIdentifier_; }
  const CString& getClientOptions() const { return clientOptions_; }
  void setClientOptions(const CString& options) { clientOptions_ = options; }

 private:
  void registerHandler();

  ClientRootComponent& root_;
  uint32_t serverId_ = 0;
  uint32_t linkId_ = 0;
  bool sendingSuspended_ = false;
  uint32_t encoding_ = kEncoding;
  Korvalis::ZEL::INetworkManager* network_;
  Korvalis::ZEL::IFileTransferManager* files_;
  int64_t lastKeepAlive_ = 0;
  bool linkOpen_ = false;
  bool awaitingState_ = false;
  bool registered_ = false;
  RecentEdits recentEdits_;
  String clientType_;
  String clientName_;
  String clientInternalName_;
  String clientDescription_;
  String clientIdentifier_;
  CString clientOptions_;
};
