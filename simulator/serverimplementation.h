#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "platform/zelnet/ieventhandler.h"
#include "simulator/clientsubscription.h"
#include "simulator/servernetwork.h"

namespace Korvalis {
namespace ZEL {

class MessageAttributes;

/// The device end of the device protocol: the event handler the network
/// library calls with every packet addressed to the server. It dispatches
/// packets by their code, keeps the subscribed clients, answers "Subscribe",
/// "Unsubscribe" and file requests, and drops clients that stay silent.
///
/// The served tree (ServerRootComponent) supplies the operations that need
/// it: message and parameter packets and the full synchronisation.
/// Everything runs on the thread that pumps the network manager; nothing is
/// locked. The network (by default the network library's managers) is
/// borrowed for the whole life of the object.
class ServerImplementation : public IEventHandler {
 public:
  static constexpr int32_t kDefaultTimeout = 6000;  ///< ms of silence before a client is dropped
  static constexpr int64_t kCheckInterval = 1500;   ///< ms between two effective time-out checks
  static constexpr int64_t kStallTime = 3000;       ///< ms between checks that count as a stall
  static constexpr int kMaxClients = 256;           ///< subscriptions held at once

  ServerImplementation();
  /// Deletes every client record without sending anything.
  virtual ~ServerImplementation();

  ServerImplementation(const ServerImplementation&) = delete;
  ServerImplementation& operator=(const ServerImplementation&) = delete;

  /// Dispatches one packet by its code; returns 0, or the result of the
  /// library operation the packet was handed to. The packet is lent for the
  /// call only.
  int32_t handlePacket(void* context, const PacketHeader* packet) override;

  /// Current time in milliseconds on the performance-counter clock.
  virtual int64_t getTime();

  /// The client record with that id, or null. The record stays owned by
  /// the server.
  ClientSubscription* findClient(uint32_t clientId) const;
  /// Marks the client that sent the packet as alive; unknown senders are ignored.
  void touchClient(const PacketHeader& packet);
  /// Sends the packet to every subscriber (sender = server id, receiver =
  /// each client in turn; while a client's parameter record is handled,
  /// that client last). Returns the result of the last send, or 0 without
  /// clients. The packet is lent and its ids are overwritten.
  int32_t sendToSubscribers(PacketHeader* packet, int flag = 0);
  /// Drops clients silent for the time-out or longer; effective at most
  /// every kCheckInterval ms.
  void checkTimeouts();

  /// Subscribes the sender of a "Subscribe" message: a new client gets a
  /// record (at most kMaxClients; further ones are refused with a report
  /// line), then "Synchronize" of the whole tree, then "SubscriptionReply".
  void subscribe(const MessageAttributes& message);
  /// Removes the sender of an "Unsubscribe" message when it is subscribed.
  void unsubscribe(const MessageAttributes& message);

  int clientCount() const { return clients.count(); }
  ClientSubscription* clientAt(int index) const;

  uint32_t getServerId() const { return serverId; }
  void setServerId(uint32_t id) { serverId = id; }
  bool isSyncSuppressed() const { return syncSuppressed; }
  void setSyncSuppressed(bool state) { syncSuppressed = state; }
  uint32_t getEncoding() const { return encoding; }
  void setEncoding(uint32_t code) { encoding = code; }
  int32_t getTimeout() const { return timeout; }
  /// Milliseconds of silence before a client is dropped (kDefaultTimeout
  /// until set).
  void setTimeout(int32_t milliseconds) { timeout = milliseconds; }
  /// The network the server sends through. Lent.
  ServerNetwork& getNetwork() const { return *network; }
  /// Replaces the network (lent; must outlive the server), for tests.
  void setNetwork(ServerNetwork& replacement) { network = &replacement; }

  /// Sends "Synchronize" to every subscriber, when there is one.
  virtual void synchronizeAll() = 0;

 protected:
  virtual void onIM(const PacketHeader* packet);
  virtual void onCT(const PacketHeader* packet);
  virtual void handleFileRequest(const PacketHeader* packet);
  virtual void onOB(const PacketHeader* packet);
  virtual void handleMessagePacket(const PacketHeader* packet) = 0;
  virtual void handleParamPacket(const PacketHeader* packet) = 0;
  /// Tells a client it lost its subscription ("SubscriptionLost").
  virtual void clientRemoved(ClientSubscription* client);
  /// Called after a client was added, unsubscribed or dropped.
  virtual void clientsChanged();
  /// Called after every packet that the server handles or sends.
  virtual void afterPacket();
  /// Sends the full description of the tree to one client.
  virtual void sendSynchronizeTo(ClientSubscription& client) = 0;

  /// Sends a message with only "id" to one client, as 'MJ'.
  void sendPlainMessage(const char* id, uint32_t clientId);
  /// Removes and deletes a client record; resets the last check when the
  /// list becomes empty.
  void removeClient(ClientSubscription* client);

  uint32_t serverId = 0;
  bool syncSuppressed = false;
  uint32_t encoding;
  int32_t timeout = kDefaultTimeout;
  ServerNetwork* network;
  Core::Vector<ClientSubscription*> clients{5};  // owned, in order of subscription
  int64_t lastCheck = 0;
  uint32_t writer = 0;  // the client whose parameter record is being handled
};

}  // namespace ZEL
}  // namespace Korvalis
