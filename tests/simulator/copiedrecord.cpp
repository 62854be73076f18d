/*
 * Keeps a packet's bytes beyond the packet's own lifetime, by copying the fixed record and a
 * message's body apart, and later decodes the message from the two.
 */
#include "copiedrecord.h"

using namespace Korvalis::ZEL;

CopiedRecord CopiedRecord::of(const PacketHeader* packet) {
  CopiedRecord copy;
  const auto* bytes = reinterpret_cast<const unsigned char*>(packet);
  if (isMessageCode(packet->code)) {
    const auto* message = reinterpret_cast<const MessagePacket*>(packet);
    copy.record.assign(bytes, bytes + sizeof(MessagePacket));
    if (message->body) copy.body.assign(message->body, message->body + message->length);
  } else {
    copy.record.assign(bytes, bytes + packet->size);
  }
  return copy;
}

bool CopiedRecord::decode(MessageAttributes& message) const {
  if (!isMessageCode(header().code)) return false;
  // The copied record still carries the original body pointer, so a local packet is aimed at body
  // instead.
  MessagePacket packet = as<MessagePacket>();
  packet.body = body.data();
  packet.length = static_cast<uint32_t>(body.size());
  return message.readPacket(packet);
}
