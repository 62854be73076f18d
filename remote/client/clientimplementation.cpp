/*
 * Runs one client's link to a device. It registers itself with the network manager to obtain a
 * link id, hands incoming records to the root component, and stamps outgoing ones with the link id
 * as sender and the server id as receiver. The server id ties the calls together: subscribe sets
 * it before anything is sent, and unsubscribe clears it once the last step that needs it is done.
 */
#include "remote/client/clientimplementation.h"

#include "core/object/objectreference.h"
#include "platform/system/kernel/systeminformation.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/client/pendingcallregistry.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagepacket.h"

using namespace Korvalis::ZEL;

ClientImplementation::ClientImplementation(ClientRootComponent& root, INetworkManager* network,
                                           IFileTransferManager* files)
    : root_(root), network_(network), files_(files) {
  registerHandler();
  clientType_ = String(SystemInformation::getDeviceModel().c_str(), TextEncoding::ASCII);
  clientDescription_ = String(SystemInformation::getComputerName().c_str(), TextEncoding::ASCII);
  clientIdentifier_ = String(SystemInformation::getDeviceIdentifier(kApplicationId).c_str(), TextEncoding::ASCII);
}

ClientImplementation::ClientImplementation(ClientRootComponent& root, const ClientImplementation& other)
    : root_(root),
      sendingSuspended_(other.sendingSuspended_),
      encoding_(other.encoding_),
      network_(other.network_),
      files_(other.files_),
      clientType_(other.clientType_),
      clientName_(other.clientName_),
      clientInternalName_(other.clientInternalName_),
      clientDescription_(other.clientDescription_),
      clientIdentifier_(other.clientIdentifier_),
      clientOptions_(other.clientOptions_) {
  registerHandler();
}

ClientImplementation::~ClientImplementation() {
  if (registered_ && network_) (void)network_->removeLinkHandler(this);
}

void ClientImplementation::registerHandler() {
  if (!network_) return;
  uint32_t id = 0;
  // An answer of 0 means success. Only then is the id kept, so a handler that failed to register
  // stays at link id 0.
  if (network_->addLinkHandler(id, this) == 0) {
    registered_ = true;
    linkId_ = id;
  }
}

int32_t ClientImplementation::handlePacket(void* context, const PacketHeader* packet) {
  if (!packet) return 0;
  // Once subscribed, only the device this link serves speaks to the tree: the
  // library hands us records addressed to our link from any device we are
  // connected to.
  if (serverId_ != 0 && packet->sender != serverId_) return 0;
  // The root may be let go by whoever reacts to the record; it stays for the call.
  ObjectReference<ClientRootComponent> keep(&root_);
  return root_.receive(context, packet);
}

bool ClientImplementation::subscribe(uint32_t serverId) {
  auto message = makeObject<MessageAttributes>("Subscribe");
  message->setString(CString("clientName"), clientName_);
  message->setString(CString("clientInternalName"), clientInternalName_);
  message->setString(CString("clientType"), clientType_);
  message->setString(CString("clientDescription"), clientDescription_);
  message->setString(CString("clientIdentifier"), clientIdentifier_);
  message->setCString(CString("clientOptions"), clientOptions_);
  message->setInt64(CString("clientEncoding"), encoding_);
  // Set before sending, because sendMessage takes the receiver from it. The awaiting mark also
  // goes first, so that a reply handled during the send is not overwritten afterwards.
  serverId_ = serverId;
  awaitingState_ = true;
  root_.scheduleIdleWork();
  if (!network_) return false;
  // The third argument is the wanted state and the fourth the state so far: a first subscription
  // passes 1 and 0, a repeated one 1 and 1, and unsubscribe after it 0 and 1.
  const bool opened = network_->openLink(linkId_, serverId, 1, linkOpen_ ? 1 : 0) == 0;
  linkOpen_ = true;
  // The send stands first in the condition, so "Subscribe" goes out even when opening the link
  // failed; the answer is then still false.
  return sendMessage(*message.get(), kPacketMJ) && opened;
}

void ClientImplementation::unsubscribe(bool tellDevice) {
  // Asking exists() first avoids making a registry just to cancel nothing. The calls are found by
  // link and server id, so this must come before the server id is cleared.
  if (PendingCallRegistry::exists()) PendingCallRegistry::instance()->cancelCalls(linkId_, serverId_);
  if (tellDevice && network_) {
    auto message = makeObject<MessageAttributes>("Unsubscribe");
    ::MessagePacket packet;
    // The farewell is encoded and addressed before the link closes, and a failed encoding still
    // lets the link close.
    const bool encoded = packet.encode(*message.get(), kPacketMJ);
    packet.setSender(linkId_);
    packet.setReceiver(serverId_);
    (void)network_->openLink(linkId_, serverId_, 0, linkOpen_ ? 1 : 0);
    linkOpen_ = false;
    // The connection outlives the closed link long enough for this record.
    if (encoded) (void)network_->send(packet.getRecord(), 0);
  }
  // File transfers end even when the device is not told.
  if (files_) files_->endOfLink(linkId_, 0);
  serverId_ = 0;
  awaitingState_ = false;
  root_.scheduleIdleWork();
}

bool ClientImplementation::sendRecord(PacketHeader& record) {
  // Writes into the caller's record, replacing any sender and receiver already there.
  record.sender = linkId_;
  record.receiver = serverId_;
  return network_ && network_->send(&record, 0) == 0;
}

bool ClientImplementation::sendMessage(const MessageAttributes& message, uint32_t code) {
  ::MessagePacket packet;
  // Without a network nothing is encoded.
  if (!network_ || !packet.encode(message, code)) return false;
  packet.setSender(linkId_);
  packet.setReceiver(serverId_);
  return network_->send(packet.getRecord(), 0) == 0;
}
