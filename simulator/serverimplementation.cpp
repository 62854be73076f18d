#include "simulator/serverimplementation.h"

#include <cstring>
#include <new>

#include "platform/zelnet/zelnet.h"
#include "simulator/core/threads/corethread.h"
#include "simulator/messageattributes.h"

namespace Korvalis {
namespace ZEL {

ServerImplementation::ServerImplementation() : encoding(kPacketMZ), network(&ServerNetwork::standard()) {}

ServerImplementation::~ServerImplementation() {
  for (ClientSubscription* client : clients) delete client;
  clients.removeAll();
}

int64_t ServerImplementation::getTime() {
  return static_cast<int64_t>(Core::Threads::elapsedSeconds(Core::Threads::getPerformanceCounter()) * 1000.0);
}

ClientSubscription* ServerImplementation::clientAt(int index) const { return clients.at(index); }

ClientSubscription* ServerImplementation::findClient(uint32_t clientId) const {
  for (ClientSubscription* client : clients)
    if (client->clientId == clientId) return client;
  return nullptr;
}

void ServerImplementation::touchClient(const PacketHeader& packet) {
  if (ClientSubscription* client = findClient(packet.sender)) client->lastSeen = getTime();
}

int32_t ServerImplementation::handlePacket(void* context, const PacketHeader* packet) {
  if (!packet) return 0;
  int32_t result = 0;
  switch (packet->code) {
    case kPacketAK:
      touchClient(*packet);
      break;
    case kPacketAF:
    case kPacketDF:
    case kPacketSF:
      touchClient(*packet);
      result = network->filePacket(context, packet);
      break;
    case kPacketRF:
      handleFileRequest(packet);
      break;
    case kPacketMJ:
    case kPacketMZ:
    case kPacketBU:
    case kPacketBZ:
      handleMessagePacket(packet);
      break;
    case kPacketCP:
    case kPacketEP:
    case kPacketIP:
    case kPacketMP:
    case kPacketSP:
    case kPacketVP:
      writer = packet->sender;
      handleParamPacket(packet);
      writer = 0;
      break;
    case kPacketCT:
      onCT(packet);
      break;
    case kPacketIM:
      onIM(packet);
      break;
    case kPacketOB:
      onOB(packet);
      break;
    default:
      result = network->unhandledPacket(context, packet);
      break;
  }
  afterPacket();
  return result;
}

void ServerImplementation::onIM(const PacketHeader*) {}
void ServerImplementation::onCT(const PacketHeader*) {}
void ServerImplementation::onOB(const PacketHeader*) {}
void ServerImplementation::clientsChanged() {}
void ServerImplementation::afterPacket() {}

void ServerImplementation::handleFileRequest(const PacketHeader* packet) {
  // Answered at once: status 3 lets a subscribed client go on with the
  // transfer, 4 refuses anybody else.
  const auto* request = reinterpret_cast<const FileRequestPacket*>(packet);
  FileReplyPacket reply;
  std::memset(&reply, 0, sizeof(reply));
  reply.header.code = kPacketDF;
  reply.header.size = sizeof(FileReplyPacket);
  reply.header.sender = packet->receiver;
  reply.header.receiver = packet->sender;
  reply.tag = request->tag;
  reply.status = findClient(packet->sender) ? kFileStatusSubscribed : kFileStatusNotSubscribed;
  (void)network->send(&reply.header);  // a client that is gone needs no answer
}

int32_t ServerImplementation::sendToSubscribers(PacketHeader* packet, int) {
  int32_t result = 0;
  if (!clients.isEmpty() && packet) {
    packet->sender = serverId;
    // The client whose record caused the change hears of it last: the
    // others, who do not have it yet, do not wait for its send.
    bool writerSubscribed = false;
    for (ClientSubscription* client : clients) {
      if (writer != 0 && client->clientId == writer) {
        writerSubscribed = true;
        continue;
      }
      packet->receiver = client->clientId;
      result = network->send(packet);
    }
    if (writerSubscribed) {
      packet->receiver = writer;
      result = network->send(packet);
    }
  }
  afterPacket();
  return result;
}

void ServerImplementation::sendPlainMessage(const char* id, uint32_t clientId) {
  MessageAttributes message;
  message.setId(id);
  OutgoingMessage out;
  if (buildMessagePacket(out, message)) {
    out.record()->sender = serverId;
    out.record()->receiver = clientId;
    (void)network->send(out.record());  // a client that is gone needs no message
  }
  afterPacket();
}

void ServerImplementation::clientRemoved(ClientSubscription* client) {
  if (client) sendPlainMessage("SubscriptionLost", client->clientId);
}

void ServerImplementation::removeClient(ClientSubscription* client) {
  clients.remove(client);
  delete client;
  if (clients.isEmpty()) lastCheck = 0;
}

namespace {

// Copies a text attribute into a record field, cut to fit; anything that is
// not a text gives the empty text.
void copyClientText(char (&field)[ClientSubscription::kTextSize], const MessageAttributes& message, const char* name) {
  const char* text = message.getString(name);
  std::memset(field, 0, sizeof(field));
  if (text) std::strncpy(field, text, sizeof(field) - 1);
}

}  // namespace

// Ids are unsigned 32-bit numbers (server ids are random), so the reports
// print them with %u: the same text as %d for ids below 2^31, and never a
// negative id.
void ServerImplementation::subscribe(const MessageAttributes& message) {
  const uint32_t clientId = message.getSenderId();
  if (clientId == 0) return;

  ClientSubscription* client = findClient(clientId);
  if (!client) {
    // Every record costs memory and a full synchronisation: peers that
    // open link after link must not grow the list without end.
    if (clientCount() >= kMaxClients) {
      ZELReportMessage(nullptr, "Client %u refused by server %u: too many clients", clientId, serverId);
      return;
    }
    ZELReportMessage(nullptr, "Client %u attached to server %u", clientId, serverId);
    client = new (std::nothrow) ClientSubscription;
    if (!client || !clients.add(client)) {
      delete client;
      return;
    }
    client->clientId = clientId;
    client->lastSeen = getTime();
  }

  copyClientText(client->clientName, message, "clientName");
  copyClientText(client->clientInternalName, message, "clientInternalName");
  copyClientText(client->clientType, message, "clientType");
  copyClientText(client->clientIdentifier, message, "clientIdentifier");
  copyClientText(client->clientDescription, message, "clientDescription");
  copyClientText(client->clientOptions, message, "clientOptions");
  client->local = network->isLocal(clientId);
  client->requestedEncoding = static_cast<uint32_t>(message.getInt64("clientEncoding"));

  // The client must hold the whole tree before it hears that it is subscribed.
  sendSynchronizeTo(*client);
  sendPlainMessage("SubscriptionReply", clientId);

  client->lastSeen = getTime();
  clientsChanged();
}

void ServerImplementation::unsubscribe(const MessageAttributes& message) {
  const uint32_t clientId = message.getSenderId();
  ClientSubscription* client = findClient(clientId);
  if (!client) return;
  ZELReportMessage(nullptr, "Client %u removed from server %u", clientId, serverId);
  network->clientGone(clientId, 0);
  removeClient(client);
  clientsChanged();
}

void ServerImplementation::checkTimeouts() {
  if (clients.isEmpty()) return;
  const int64_t now = getTime();
  const int64_t sinceCheck = now - lastCheck;
  if (sinceCheck < kCheckInterval)  // a negative difference does nothing as well
    return;

  if (lastCheck != 0 && sinceCheck >= kStallTime) {
    // The server itself did not run for a while: its clients were not
    // necessarily silent, so nobody is dropped for it.
    ZELReportMessage(nullptr, "Extending client time out");
    for (ClientSubscription* client : clients) client->lastSeen = now;
  }
  lastCheck = now;

  // Collected first: removing clients while walking the list would skip some.
  Core::Vector<ClientSubscription*> timedOut(5);
  for (ClientSubscription* client : clients)
    if (now - client->lastSeen >= timeout) (void)timedOut.add(client);  // else dropped at the next check
  if (timedOut.isEmpty()) return;

  for (ClientSubscription* client : timedOut) {
    const uint32_t clientId = client->clientId;
    ZELReportMessage(nullptr, "Client %u removed from server %u - TIMED OUT!", clientId, serverId);
    clientRemoved(client);
    network->clientGone(clientId, 1);
    removeClient(client);
  }
  clientsChanged();
}

}  // namespace ZEL
}  // namespace Korvalis
