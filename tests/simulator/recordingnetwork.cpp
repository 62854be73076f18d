#include "recordingnetwork.h"

using namespace Korvalis::ZEL;

bool RecordingNetwork::Sent::decode(MessageAttributes& message) const {
  if (!isMessageCode(header().code)) return false;
  MessagePacket packet = as<MessagePacket>();
  packet.body = body.data();
  packet.length = static_cast<uint32_t>(body.size());
  return message.readPacket(packet);
}

int32_t RecordingNetwork::send(const PacketHeader* packet) {
  Sent s;
  if (isMessageCode(packet->code)) {
    const auto* message = reinterpret_cast<const MessagePacket*>(packet);
    const auto* bytes = reinterpret_cast<const unsigned char*>(packet);
    s.record.assign(bytes, bytes + sizeof(MessagePacket));
    if (message->body) s.body.assign(message->body, message->body + message->length);
  } else {
    const auto* bytes = reinterpret_cast<const unsigned char*>(packet);
    s.record.assign(bytes, bytes + packet->size);
  }
  sent.push_back(std::move(s));
  return 0;
}

int32_t RecordingNetwork::sendMeter(const PacketHeader* packet) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(packet);
  Sent s;
  s.record.assign(bytes, bytes + packet->size);
  s.meter = true;
  sent.push_back(std::move(s));
  return 1;
}

std::vector<const RecordingNetwork::Sent*> RecordingNetwork::to(uint32_t clientId) const {
  std::vector<const Sent*> result;
  for (const Sent& s : sent)
    if (!s.meter && s.header().receiver == clientId) result.push_back(&s);
  return result;
}

std::vector<std::string> RecordingNetwork::messageIds(uint32_t clientId) const {
  std::vector<std::string> ids;
  for (const Sent* s : to(clientId)) {
    MessageAttributes message;
    if (s->decode(message)) ids.push_back(message.getId());
  }
  return ids;
}
