/*
 * Serves a component tree to subscribed clients. Message packets are decoded, routed by "url" to a
 * component and handled there; parameter packets are resolved by path and change a value when the
 * sender is subscribed and admitted. In the other direction the tree's state is written as events,
 * encoded into one message body and sent to one client or to the subscribers. The client records
 * come from ServerImplementation and the tree from ServerComponent, and this class joins the two.
 */
#include "simulator/serverrootcomponent.h"

#include <cstring>

#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/params/parameter.h"
#include "simulator/messageattributes.h"
#include "simulator/paramaccess.h"

namespace Korvalis {
namespace ZEL {

using Core::Portable::Parameter;

namespace {

// Reaches the child list of any component, which the component class keeps
// to itself and its subclasses.
struct TreeAccess : Core::Portable::Component {
  static void detach(Core::Portable::Component& parent, Core::Portable::Component* child) {
    // A pointer to member named through the subclass passes the protected access check, yet has
    // the base class's type, so it applies to any component.
    Core::Vector<Core::Portable::Component*>& children = parent.*(&TreeAccess::children);
    // The parent pointer is cleared only when the child really was in this list; a child that sits
    // under another parent keeps its link.
    if (children.remove(child)) child->*(&TreeAccess::parent) = nullptr;
  }
};

}  // namespace

ServerRootComponent::ServerRootComponent(const char* name) : ServerComponent(name) {}

ServerRootComponent::~ServerRootComponent() = default;

void* ServerRootComponent::cast(uint32_t typeId) {
  // The void pointer holds the ServerComponent base, so a caller must cast it back to
  // ServerComponent first and not directly to the root class, which has a second base.
  if (typeId == kTypeId) return static_cast<ServerComponent*>(this);
  return ServerComponent::cast(typeId);
}

void ServerRootComponent::idle() {
  checkTimeouts();
  ServerComponent::idle();
}

ServerRootComponent* ServerRootComponent::getServerRoot() { return this; }

bool ServerRootComponent::takeStateChanged() {
  const bool changed = stateChanged;
  stateChanged = false;
  return changed;
}

void ServerRootComponent::handleMessage(MessageAttributes& message) {
  const char* id = message.getId();
  if (std::strcmp(id, "Synchronize") == 0) {
    // A "Synchronize" from a sender without a subscription is dropped, so its values never reach
    // the tree.
    if (ClientSubscription* client = findClient(message.getSenderId())) {
      applySynchronize(message, message.getSenderId());
      // Applying values drops no client, but the record is looked up
      // again rather than kept across parameter changes.
      if ((client = findClient(message.getSenderId()))) client->lastSeen = getTime();
    }
  } else if (std::strcmp(id, "Subscribe") == 0)
    subscribe(message);
  else if (std::strcmp(id, "Unsubscribe") == 0)
    unsubscribe(message);
}

ServerComponent* ServerRootComponent::routeMessage(const char* url) {
  // An empty url means the root itself; handleMessagePacket also passes "" for a message that has
  // none.
  if (!url || !*url) return this;

  Core::Portable::Component* current = this;
  // A leading slash starts at the topmost parent, otherwise the walk starts here. "line/ch1" finds
  // "line", then "ch1" below it; "line//ch1/" gives the same result because runs of slashes are
  // skipped.
  if (url[0] == '/')
    while (current->getParent()) current = current->getParent();

  const char* p = url;
  while (*p && current) {
    while (*p == '/') p++;
    if (!*p) break;
    const char* end = std::strchr(p, '/');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    char piece[256];
    // A piece may have at most 255 characters, which leaves one byte for the terminator.
    if (length >= sizeof(piece)) return nullptr;
    std::memcpy(piece, p, length);
    piece[length] = 0;
    // Going up from the topmost component gives null, which ends the loop and makes the whole url
    // unroutable.
    if (std::strcmp(piece, "..") == 0)
      current = current->getParent();
    else
      current = current->findChild(piece);
    p += length;
  }
  if (!current) return nullptr;
  // The path may lead to a component that is not a served one; that counts as no target.
  void* served = current->cast(ServerComponent::kTypeId);
  return served ? static_cast<ServerComponent*>(served) : nullptr;
}

void ServerRootComponent::handleMessagePacket(const PacketHeader* packet) {
  MessageAttributes message;
  // A body that does not decode leaves what was read before the error;
  // without a known "id" nothing acts on it.
  (void)message.readPacket(*reinterpret_cast<const MessagePacket*>(packet));
  const char* url = message.getString("url");
  if (ServerComponent* target = routeMessage(url ? url : "")) target->handleMessage(message);
}

void ServerRootComponent::handleParamPacket(const PacketHeader* packet) {
  // Every parameter record has the path at offset 16; the network library
  // checked that it is terminated within its field.
  const auto* record = reinterpret_cast<const ParamValuePacket*>(packet);
  // One byte longer than the field, so there is room for the terminator even when the text fills
  // it.
  char path[sizeof(record->path) + 1];
  const std::string_view pathText = readText(record->path);
  std::memcpy(path, pathText.data(), pathText.size());
  path[pathText.size()] = 0;
  Parameter* parameter = lookupParameter(path);
  // Private and disabled parameters are treated just like an unknown path, before the client is
  // even looked up.
  if (!parameter || parameter->isPrivate() || !parameter->isEnabled()) return;
  const uint32_t clientId = packet->sender;
  ClientSubscription* client = findClient(clientId);
  if (!client) return;
  // Refreshed ahead of the checks below, so a refused write still shows that the client is alive.
  client->lastSeen = getTime();

  const uint32_t code = packet->code;
  // These two codes end here: they refresh the client's time and change no value.
  if (code == kPacketEP || code == kPacketMP) return;
  if (!admitsClientWrite(parameter, clientId)) return;

  switch (code) {
    case kPacketVP:
      parameter->setNormalized(record->value, true);
      break;
    case kPacketSP: {
      const auto* stringRecord = reinterpret_cast<const ParamStringPacket*>(packet);
      char text[sizeof(stringRecord->text) + 1];
      const std::string_view textView = readText(stringRecord->text);
      std::memcpy(text, textView.data(), textView.size());
      text[textView.size()] = 0;
      parameter->setString(text, true);
      break;
    }
    case kPacketIP: {
      const int16_t steps = reinterpret_cast<const ParamStepPacket*>(packet)->steps;
      // Negated as an int, so the lowest 16-bit value, -32768, becomes 32768 without overflow.
      if (steps < 0)
        parameter->decrement(-static_cast<int>(steps));
      else
        parameter->increment(steps);
      break;
    }
    case kPacketCP:
      ParamAccess::setColor(parameter, reinterpret_cast<const ParamColorPacket*>(packet)->color);
      break;
    default:
      break;
  }
}

namespace {

// The body of "Synchronize" (no part path) or "SynchronizePart" as events.
bool writeSyncEvents(Core::AttributeHandler& handler, ServerComponent& component, const char* partPath) {
  ServerComponent::SyncContext context;
  bool ok = handler.beginObject(nullptr, 0);
  if (partPath && *partPath) {
    handler.stringValue("id", "SynchronizePart", 0);
    handler.stringValue("part", partPath, 0);
  } else
    handler.stringValue("id", "Synchronize", 0);
  component.writeState(handler, context);
  // Written after the state, because writeState collects the shared lists in the context as it
  // goes.
  if (!context.sharedStrings.isEmpty()) {
    handler.beginObject("shared", 0);
    handler.beginArray("strings", 0);
    for (const ServerComponent::SyncContext::StringList& list : context.sharedStrings) {
      handler.beginArray(nullptr, 0);
      // A null entry is written as "" so that the strings after it keep their positions.
      for (int i = 0; i < list.count; i++) handler.stringValue(nullptr, list.table[i] ? list.table[i] : "", 0);
      handler.endArray(nullptr, 0);
    }
    handler.endArray("strings", 0);
    handler.endObject("shared", 0);
  }
  // The writers remember their first failure; the last event reports it.
  return handler.endObject(nullptr, 0) && ok;
}

}  // namespace

bool ServerRootComponent::writeSynchronize(OutgoingMessage& out, ServerComponent& component, const char* partPath) {
  const uint32_t enc = getEncoding();
  // The receiver stays 0 here, as the body does not depend on who gets it; sendSynchronize fills
  // it in for a single client.
  out.packet.header = {enc, kMessageRecordSize, getServerId(), 0};
  return encodeMessageEvents(
      out, enc, [&](Core::AttributeHandler& handler) { return writeSyncEvents(handler, component, partPath); });
}

void ServerRootComponent::sendSynchronize(ClientSubscription* client) {
  OutgoingMessage out;
  if (!writeSynchronize(out, *this, nullptr)) return;
  if (client) {
    out.packet.header.sender = getServerId();
    out.packet.header.receiver = client->clientId;
    (void)getNetwork().send(out.record());  // a client that is gone needs no message
    afterPacket();
  } else
    sendToSubscribers(out.record(), 0);
}

void ServerRootComponent::synchronizeClient(ClientSubscription& client) { sendSynchronize(&client); }

void ServerRootComponent::sendSynchronizeTo(ClientSubscription& client) { synchronizeClient(client); }

void ServerRootComponent::synchronizeAll() {
  // Without subscribers the whole tree would be encoded for nobody.
  if (clientCount() > 0) sendSynchronize(nullptr);
}

bool ServerRootComponent::addChild(Core::Portable::Component* parent, Core::Portable::Component* oldChild,
                                   Core::Portable::Component* newChild) {
  if (!parent || !oldChild || !newChild) return false;
  TreeAccess::detach(*parent, oldChild);
  // On failure the old child is already detached and is not put back.
  if (!parent->addChild(newChild)) return false;

  if (clientCount() > 0 && !isSyncSuppressed())
    if (void* served = newChild->cast(ServerComponent::kTypeId)) {
      // The path is read after attaching, since it depends on the new child's place in the tree.
      char path[256];
      newChild->getPath(path, sizeof(path));
      OutgoingMessage out;
      if (writeSynchronize(out, *static_cast<ServerComponent*>(served), path)) sendToSubscribers(out.record(), 0);
    }
  return true;
}

}  // namespace ZEL
}  // namespace Korvalis
