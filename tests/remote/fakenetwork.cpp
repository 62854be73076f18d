/*
 * Records what the client sends as byte copies and plays the network's side by calling its
 * handlers, listeners and transfer callbacks directly on the calling thread. Sent records collect
 * in one list, which withCode and messages search afterwards. In the other direction
 * deliverMessage and deliverBody build a record and go through deliver, which takes the sender
 * from the latest openLink call. Loops that call out walk a copy of their list, so a callback may
 * register or unregister without upsetting the iteration.
 */
#include "tests/remote/fakenetwork.h"

#include <algorithm>
#include <cstring>

#include "remote/protocol/messagepacket.h"

using namespace Korvalis::ZEL;

// Copies the header out of the byte buffer instead of casting, so the record must hold at least a
// full header.
uint32_t FakeNetwork::Sent::code() const {
  PacketHeader header{};
  std::memcpy(&header, record.data(), sizeof header);
  return header.code;
}

// Rebuilds a native packet from the two stored parts and decodes it. The packet borrows this
// object's body during the call. The decode result is dropped, so the caller gets a message object
// even when nothing could be decoded.
ObjectReference<MessageAttributes> FakeNetwork::Sent::message() const {
  auto decoded = makeObject<MessageAttributes>();
  Korvalis::ZEL::MessagePacket packet{};
  // Just the header comes from the stored bytes. Pointer and length are set to the copied body,
  // since the sender's buffer may be gone by now.
  std::memcpy(&packet.header, record.data(), sizeof packet.header);
  packet.body = body.data();
  packet.length = static_cast<uint32_t>(body.size());
  (void)decoded->decode(packet);
  return decoded;
}

// Link ids count up from 1. A handler added twice is held twice, and each removal takes one entry.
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

// Opening and closing calls are both recorded, and the latest of either kind decides the sender
// that deliver uses.
int32_t FakeNetwork::openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t wasOpen) {
  linkCalls.push_back({linkId, serverId, open, wasOpen});
  return 0;
}

int32_t FakeNetwork::send(const PacketHeader* packet, int32_t) {
  Sent copy;
  if (isMessageCode(packet->code)) {
    // A message record points to its body, so the body is copied too; the caller may release it
    // once send returns.
    const auto* message = reinterpret_cast<const Korvalis::ZEL::MessagePacket*>(packet);
    copy.record.assign(reinterpret_cast<const uint8_t*>(packet), reinterpret_cast<const uint8_t*>(packet) + 24);
    copy.body.assign(message->body, message->body + message->length);
  } else {
    // The length comes from the record's own header, so a fixed record must state its true size.
    copy.record.assign(reinterpret_cast<const uint8_t*>(packet),
                       reinterpret_cast<const uint8_t*>(packet) + packet->size);
  }
  sent.push_back(std::move(copy));
  return 0;
}

int32_t FakeNetwork::defaultHandling(void*, const PacketHeader*) {
  ++defaultHandled;
  // Differs from the 5 of handleRecord, so a test can tell from the answer which path took a
  // record.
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

// Stamps the sender on a private copy and passes it to the handlers in order of registration. The
// last handler's answer is returned, or 0 when none is registered.
int32_t FakeNetwork::deliverFrom(uint32_t serverId, const PacketHeader& record) {
  // A message record is held natively: its body pointer follows the wire header.
  const size_t size = isMessageCode(record.code) ? sizeof(Korvalis::ZEL::MessagePacket) : record.size;
  // For a message code this copies a whole MessagePacket, beyond the header the reference names,
  // so the caller must pass the header of a complete packet.
  std::vector<uint8_t> copy(size);
  std::memcpy(copy.data(), &record, size);
  auto* stamped = reinterpret_cast<PacketHeader*>(copy.data());
  stamped->sender = serverId;
  int32_t answer = 0;
  int context = 0;
  // A handler removed by an earlier one is still called in this round, so it must stay alive until
  // the loop ends.
  for (IEventHandler* handler : std::vector<IEventHandler*>(handlers))
    answer = handler->handlePacket(&context, stamped);
  return answer;
}

void FakeNetwork::deliverMessage(const MessageAttributes& message, uint32_t code) {
  ::MessagePacket packet;
  // A message that cannot be encoded is dropped silently, and no handler hears of it.
  if (!packet.encode(message, code)) return;
  deliver(*packet.getRecord());
}

void FakeNetwork::deliverBody(uint32_t code, const std::vector<uint8_t>& body) {
  // The sender 1 written here lasts only while no link call has been made; otherwise deliver
  // replaces it. The body is borrowed for the duration of the call.
  Korvalis::ZEL::MessagePacket packet{
      {code, kMessageRecordSize, 1, 1}, body.data(), static_cast<uint32_t>(body.size())};
  deliver(packet.header);
}

// The pointers lead into sent, so a further send or clearSent may invalidate them.
std::vector<const FakeNetwork::Sent*> FakeNetwork::withCode(uint32_t code) const {
  std::vector<const Sent*> out;
  for (const Sent& s : sent)
    if (s.code() == code) out.push_back(&s);
  return out;
}

// Non-message records are skipped before decoding. Each call decodes afresh, so the results stay
// valid after clearSent.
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

namespace {

// Refuses null and an item already in the list with -1, so a listener is called once per event.
template <class T>
int32_t addOnce(std::vector<T*>& list, T* item) {
  if (!item || std::find(list.begin(), list.end(), item) != list.end()) return -1;
  list.push_back(item);
  return 0;
}

template <class T>
int32_t removeOnce(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return -1;
  list.erase(it);
  return 0;
}

}  // namespace

int32_t FakeNetwork::addServerListener(IServerListener* listener) { return addOnce(serverListeners, listener); }
int32_t FakeNetwork::removeServerListener(IServerListener* listener) { return removeOnce(serverListeners, listener); }
int32_t FakeNetwork::addErrorListener(IErrorListener* listener) { return addOnce(errorListeners, listener); }
int32_t FakeNetwork::removeErrorListener(IErrorListener* listener) { return removeOnce(errorListeners, listener); }

int32_t FakeNetwork::getServerRecord(uint32_t serverId, ServerRecord& record) {
  auto it = records.find(serverId);
  // The caller must set record.size beforehand; a smaller structure is refused before anything is
  // written to it.
  if (it == records.end() || record.size < int32_t(sizeof record)) return -1;
  record = it->second;
  return 0;
}

// Fills at most capacity entries but answers the full number. With 3 descriptors and a capacity of
// 2, two are written and 3 is returned, which tells the caller its array was too short.
int32_t FakeNetwork::getPollDescriptors(pollfd* fds, int32_t capacity) {
  ++descriptorQueries;
  for (int32_t i = 0; i < capacity && size_t(i) < descriptors.size(); ++i) fds[i] = descriptors[size_t(i)];
  return int32_t(descriptors.size());
}

// Stores or overwrites the record without telling the listeners; a later announce does that.
void FakeNetwork::addServer(uint32_t serverId, const char* address, uint16_t port, const char* hostName,
                            int32_t locality) {
  ServerRecord record{};
  record.size = sizeof record;
  record.locality = locality;
  writeText(record.address, address);
  writeText(record.hostName, hostName);
  record.port = port;
  records[serverId] = record;
}

void FakeNetwork::announce(uint32_t serverId, const char* name, const char* type, const char* classId,
                           const char* identifier, uint32_t flags) {
  // The info borrows the caller's texts, so a listener that needs them later has to copy them.
  const ServerInfo info{sizeof(ServerInfo), name, type, classId, identifier, flags};
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners)) l->serverAvailable(serverId, info);
}

// The server's entry in records stays, so getServerRecord still finds it after the withdrawal.
void FakeNetwork::withdraw(uint32_t serverId) {
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners)) l->serverUnavailable(serverId);
}

void FakeNetwork::change(uint32_t serverId) {
  for (IServerListener* l : std::vector<IServerListener*>(serverListeners)) l->serverChanged(serverId);
}

void FakeNetwork::reportError(int32_t code, const char* address, uint16_t port, uint8_t flag) {
  const NetworkErrorInfo info{sizeof(NetworkErrorInfo), code, address, port, flag};
  for (IErrorListener* l : std::vector<IErrorListener*>(errorListeners)) l->errorReported(info);
}

int32_t FakeNetwork::startRequest(const FileRequestPacket& packet, IFileTransferCallbacks* callbacks, bool receiving) {
  // A preset failure is answered at once: the request is not kept and its callbacks are not
  // called.
  if (requestResult != 0) return requestResult;
  requests.push_back({packet, callbacks, receiving});
  return 0;
}

// Counts the call even when no request matches, which answers -1.
int32_t FakeNetwork::cancel(IFileTransferCallbacks* callbacks) {
  ++cancels;
  for (auto it = requests.begin(); it != requests.end(); ++it)
    if (it->callbacks == callbacks) {
      // Forgotten before the callbacks run, so they may start or cancel requests without
      // disturbing this loop, which is left right afterwards.
      requests.erase(it);
      FileReplyPacket failure{};
      failure.header = {kPacketDF, sizeof failure, 0, 0};
      failure.status = kFileStatusError;
      (void)callbacks->take(failure);
      // Comes after the error reply, so the receiver already knows the outcome when it is told of
      // the end.
      callbacks->finish();
      return 0;
    }
  return -1;
}
