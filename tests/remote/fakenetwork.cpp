#include "tests/remote/fakenetwork.h"

#include <algorithm>
#include <cstring>

#include "remote/protocol/messagepacket.h"

using namespace Korvalis::ZEL;

uint32_t FakeNetwork::Sent::code() const {
  PacketHeader header{};
  std::memcpy(&header, record.data(), sizeof header);
  return header.code;
}

ObjectReference<MessageAttributes> FakeNetwork::Sent::message() const {
  auto decoded = makeObject<MessageAttributes>();
  Korvalis::ZEL::MessagePacket packet{};
  std::memcpy(&packet.header, record.data(), sizeof packet.header);
  packet.body = body.data();
  packet.length = static_cast<uint32_t>(body.size());
  (void)decoded->decode(packet);
  return decoded;
}

int32_t FakeNetwork::addLinkHandler(uint32_t& linkId, IEventHandler* handler) {
  handlers.push_back(handler);
  linkId = nextLinkId_++;
  return 0;
}

int32_t FakeNetwork::removeLinkHandler(IEventHandler* handler) {
  auto it = std::find(handlers.begin(), handlers.end(), handler);
  if (it == handlers.end()) return -1;
  handlers.erase(it);
  return 0;
}

int32_t FakeNetwork::openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t wasOpen) {
  linkCalls.push_back({linkId, serverId, open, wasOpen});
  return 0;
}

int32_t FakeNetwork::send(const PacketHeader* packet, int32_t) {
  Sent copy;
  if (isMessageCode(packet->code)) {
    const auto* message = reinterpret_cast<const Korvalis::ZEL::MessagePacket*>(packet);
    copy.record.assign(reinterpret_cast<const uint8_t*>(packet), reinterpret_cast<const uint8_t*>(packet) + 24);
    copy.body.assign(message->body, message->body + message->length);
  } else {
    copy.record.assign(reinterpret_cast<const uint8_t*>(packet),
                       reinterpret_cast<const uint8_t*>(packet) + packet->size);
  }
  sent.push_back(std::move(copy));
  return 0;
}

int32_t FakeNetwork::defaultHandling(void*, const PacketHeader*) {
  ++defaultHandled;
  return 7;
}

int32_t FakeNetwork::handleRecord(void*, const PacketHeader*) {
  ++fileRecords;
  return 5;
}

int32_t FakeNetwork::endOfLink(uint32_t, int32_t) {
  ++endOfLinkCalls;
  return 0;
}

int32_t FakeNetwork::deliver(const PacketHeader& record) {
  // As in the library, a record comes from the device the link was opened to.
  return linkCalls.empty() ? deliverFrom(record.sender, record) : deliverFrom(linkCalls.back().serverId, record);
}

int32_t FakeNetwork::deliverFrom(uint32_t serverId, const PacketHeader& record) {
  // A message record is held natively: its body pointer follows the wire header.
  const size_t size = isMessageCode(record.code) ? sizeof(Korvalis::ZEL::MessagePacket) : record.size;
  std::vector<uint8_t> copy(size);
  std::memcpy(copy.data(), &record, size);
  auto* stamped = reinterpret_cast<PacketHeader*>(copy.data());
  stamped->sender = serverId;
  int32_t answer = 0;
  int context = 0;
  for (IEventHandler* handler : std::vector<IEventHandler*>(handlers))
    answer = handler->handlePacket(&context, stamped);
  return answer;
}

void FakeNetwork::deliverMessage(const MessageAttributes& message, uint32_t code) {
  ::MessagePacket packet;
  if (!packet.encode(message, code)) return;
  deliver(*packet.getRecord());
}

void FakeNetwork::deliverBody(uint32_t code, const std::vector<uint8_t>& body) {
  Korvalis::ZEL::MessagePacket packet{
      {code, kMessageRecordSize, 1, 1}, body.data(), static_cast<uint32_t>(body.size())};
  deliver(packet.header);
}

std::vector<const FakeNetwork::Sent*> FakeNetwork::withCode(uint32_t code) const {
  std::vector<const Sent*> out;
  for (const Sent& s : sent)
    if (s.code() == code) out.push_back(&s);
  return out;
}

std::vector<ObjectReference<MessageAttributes>> FakeNetwork::messages(const char* id) const {
  std::vector<ObjectReference<MessageAttributes>> out;
  for (const Sent& s : sent)
    if (isMessageCode(s.code())) {
      auto m = s.message();
      if (m->getID() == id) out.push_back(m);
    }
  return out;
}

ParamValuePacket valueRecord(const char* path, float value, uint16_t flags) {
  auto record = makeRecord<ParamValuePacket>(kPacketVP, path, flags);
  record.value = value;
  return record;
}
