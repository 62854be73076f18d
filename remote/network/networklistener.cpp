/*
 * Carries network reports from the library's callbacks to the virtual handlers in two steps. Each
 * callback packs what it was given into a message and posts it to the listener itself; notify
 * later unpacks that message by its id and calls the matching handler. The ids and the argument
 * positions are the contract between the two halves, so a change on one side needs the same change
 * on the other.
 */
#include "remote/network/networklistener.h"

#include "core/signals/message.h"
#include "platform/system/systemlibrary.h"
#include "platform/zelnet/zelnet.h"
#include "remote/network/serverdescription.h"

DEFINE_CLASS_ABSTRACT(NetworkListener, Component, "NetworkListener");

namespace {

// A null text becomes an empty string, so an error report without an address can still be posted.
String utf8(const char* text) { return String(text ? text : "", TextEncoding::UTF8); }

}  // namespace

NetworkListener::NetworkListener(const String& name, Korvalis::ZEL::INetworkManager* network)
    : Component(name, String()), network_(network ? network : ZELGetNetworkManager()) {}

NetworkListener::~NetworkListener() {
  // Messages still on their way would find nobody.
  GetSignalHandler()->cancelObserver(asObserver());
  GetSignalHandler()->cancelSubject(asSubject());
}

void NetworkListener::postToSelf(IMessage* message, int32_t delayMs) {
  if (message) GetSignalHandler()->post(asObserver(), message, delayMs);
}

bool NetworkListener::readServerRecord(int32_t serverId, Korvalis::ZEL::ServerRecord& record) const {
  // Clearing comes first so that a reused record keeps nothing of an earlier server; the size has
  // to follow, since clearing would overwrite it.
  record = Korvalis::ZEL::ServerRecord{};
  record.size = sizeof(Korvalis::ZEL::ServerRecord);
  return network_->getServerRecord(static_cast<uint32_t>(serverId), record) == 0;
}

void NetworkListener::serverAvailable(uint32_t serverId, const Korvalis::ZEL::ServerInfo& info) {
  Korvalis::ZEL::ServerRecord record{};
  // Read here, not on delivery, so the description is complete when posted. An unknown server is
  // still announced, with only what info supplied.
  const bool known = readServerRecord(static_cast<int32_t>(serverId), record);
  auto description = makeObject<ServerDescription>();
  description->serverId = static_cast<int32_t>(serverId);
  description->assign(info);
  if (known) {
    description->locality = record.locality;
    description->address = String(std::string(Korvalis::ZEL::readText(record.address)).c_str(), TextEncoding::UTF8);
    description->hostName = String(std::string(Korvalis::ZEL::readText(record.hostName)).c_str(), TextEncoding::UTF8);
    description->port = record.port;
  }
  // Made anew for each report: a server reported twice gets two different ids.
  description->uniqueId = UID::createString();
  Variant argument;
  argument.setObject(static_cast<IObject*>(description.get()));
  auto message = makeObject<Message>(CString("serverAvailable"), argument);
  postToSelf(message.get(), 0);
}

void NetworkListener::serverUnavailable(uint32_t serverId) {
  auto message = makeObject<Message>(CString("serverUnavailable"), Variant(static_cast<int64_t>(serverId)));
  postToSelf(message.get(), 0);
}

void NetworkListener::serverChanged(uint32_t serverId) {
  auto message = makeObject<Message>(CString("serverChanged"), Variant(static_cast<int64_t>(serverId)));
  postToSelf(message.get(), -1);
}

void NetworkListener::errorReported(const Korvalis::ZEL::NetworkErrorInfo& info) {
  // notify reads these by position: 0 code, 1 address, 2 port, 3 flag.
  auto message = makeObject<Message>(CString("errorReported"), Variant(static_cast<int64_t>(info.code)),
                                     Variant(utf8(info.address)), Variant(static_cast<int64_t>(info.port)),
                                     Variant(static_cast<int64_t>(info.flag)));
  postToSelf(message.get(), 0);
}

void NetworkListener::notify(ISubject* subject, IMessage& message) {
  (void)subject;
  if (messageHasId(message, "serverAvailable")) {
    auto* description = unknownCast<ServerDescription>(message.getArg(0).asObject());
    // The message holds the reference to the description, so a handler that keeps it must retain
    // it.
    if (description) addServer(description);
  } else if (messageHasId(message, "serverUnavailable")) {
    removeServer(message.getArg(0).asInt());
  } else if (messageHasId(message, "serverChanged")) {
    updateServer(message.getArg(0).asInt());
  } else if (messageHasId(message, "errorReported")) {
    String address;
    if (message.getArg(1).isString()) address = message.getArg(1).asString();
    // The mask keeps the low 16 bits: 65616 would arrive as port 80.
    onError(message.getArg(0).asInt(), address, static_cast<uint16_t>(message.getArg(2).asInt() & 0xFFFF),
            message.getArg(3).asInt() != 0);
  }
}
