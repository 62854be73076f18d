/*
 * Connects a tree of components with the clients that mirror it. Outgoing, writeState walks the
 * tree and emits it as nested objects, while paramChanged turns single changes into packets
 * through sendParameter and buildParamPacket. Incoming, applySynchronize walks a received message
 * along the same "values" and "children" structure and puts each write before admitsClientWrite.
 * The passes of one description share a SyncContext, whose pending lists must be emptied by
 * writeParamInfo before a child is described. Sending depends on finding a server root among the
 * ancestors; without one, changes go nowhere.
 */
#include "simulator/servercomponent.h"

#include <cstdio>
#include <cstring>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/params/parameter.h"
#include "simulator/paramaccess.h"
#include "simulator/serverrootcomponent.h"

namespace Korvalis {
namespace ZEL {

using Core::Portable::IParamObserver;
using Core::Portable::ParamDescriptor;
using Core::Portable::Parameter;

namespace {

// Room for any of the value records the device sends.
union ParamPacketBuffer {
  // sendParameter addresses whichever record was built through this member, so each record has to
  // begin with its header.
  PacketHeader header;
  ParamValuePacket value;
  ParamColorPacket color;
  ParamStringPacket text;
  ParamListPacket list;
  ParamRangePacket range;
};

// Fills the record that tells clients about a change of that kind (3 value
// or state, 4 range or entries). False when no record applies.
bool buildParamPacket(ParamPacketBuffer& buffer, Parameter* p, int kind, const char* path) {
  // Clearing the whole buffer also terminates the joined list entries below, which are copied
  // without a closing zero.
  std::memset(&buffer, 0, sizeof(buffer));
  const uint16_t flags = p->isEnabled() ? 0 : kParamFlagDisabled;
  const int type = p->getType();
  // Colours and strings have one record that carries the full value, so they are answered before
  // kind is looked at.
  if (type == ParamDescriptor::kColor) {
    buffer.color.header = {kPacketCP, sizeof(ParamColorPacket), 0, 0};
    writeText(buffer.color.path, path);
    buffer.color.flags = flags;
    buffer.color.color = ParamAccess::colorOf(p);
    return true;
  }
  if (type == ParamDescriptor::kString) {
    buffer.text.header = {kPacketSP, sizeof(ParamStringPacket), 0, 0};
    writeText(buffer.text.path, path);
    buffer.text.flags = flags;
    char text[256] = {};
    p->getString(text, sizeof(text));
    writeText(buffer.text.text, text);
    return true;
  }
  // For lists and numbers a plain change carries the normalized value alone; entries or limits
  // travel with kRangeChanged.
  if (kind == IParamObserver::kChanged) {
    buffer.value.header = {kPacketVP, sizeof(ParamValuePacket), 0, 0};
    writeText(buffer.value.path, path);
    buffer.value.flags = flags;
    buffer.value.value = p->getNormalized();
    return true;
  }
  if (kind != IParamObserver::kRangeChanged) return false;
  if (type == ParamDescriptor::kList) {
    buffer.list.header = {kPacketLP, sizeof(ParamListPacket), 0, 0};
    writeText(buffer.list.path, path);
    buffer.list.flags = flags;
    buffer.list.value = p->getNormalized();
    // Entries joined by line feeds, cut to what the field holds.
    size_t used = 0;
    // One byte stays free for the terminator. The entries "Off" and "On" become "Off", a line feed
    // and "On"; when the room runs out, the text may end in the middle of an entry.
    const size_t room = sizeof(buffer.list.entries) - 1;
    const int entries = ParamAccess::entryCount(p);
    for (int i = 0; i < entries && used < room; i++) {
      if (i > 0) buffer.list.entries[used++] = '\n';
      for (const char* c = ParamAccess::entry(p, i); *c && used < room; c++) buffer.list.entries[used++] = *c;
    }
    return true;
  }
  // What is neither colour, string nor list ends here. Without a curve, its name is sent as "" and
  // mid as 0.
  buffer.range.header = {kPacketRP, sizeof(ParamRangePacket), 0, 0};
  writeText(buffer.range.path, path);
  buffer.range.flags = flags;
  buffer.range.value = p->getNormalized();
  buffer.range.min = p->getMin();
  buffer.range.max = p->getMax();
  buffer.range.mid = static_cast<float>(ParamAccess::curveMid(p));
  buffer.range.def = p->getDefault();
  const char* curve = ParamAccess::curveName(p);
  const char* units = ParamAccess::unitName(p);
  writeText(buffer.range.curve, curve ? curve : "");
  writeText(buffer.range.units, units ? units : "");
  return true;
}

}  // namespace

ServerComponent::ServerComponent(const char* name) : Component(name) { getParameters().setNotifyOwner(true); }

ServerComponent::~ServerComponent() = default;

// The pointer handed out is a ServerComponent*, and callers must cast the void* back to exactly
// that type.
void* ServerComponent::cast(Core::Portable::TypeId type) {
  if (type == kTypeId) return this;
  return Component::cast(type);
}

ServerRootComponent* ServerComponent::getServerRoot() {
  // The walk starts at the parent, so this version does not consider the component itself. The
  // void* is read as a ServerComponent* before the downcast, so a root's cast must hand out that
  // same base address.
  for (Core::Portable::Component* c = getParent(); c; c = c->getParent())
    if (void* root = c->cast(ServerRootComponent::kTypeId))
      return static_cast<ServerRootComponent*>(static_cast<ServerComponent*>(root));
  return nullptr;
}

void ServerComponent::handleMessage(MessageAttributes&) {}

bool ServerComponent::hasPublicParameters() const { return getParameters().countPublic() > 0; }

bool ServerComponent::admitsClientWrite(Parameter* parameter, uint32_t clientId) {
  if (!parameter || parameter->isPrivate() || !parameter->isEnabled()) return false;
  if (parameter->acceptsWrite(Parameter::kClientWrite)) return true;
  // The true value can be returned only if the owner is a ServerComponent; otherwise the write is
  // refused silently. A clientId of 0 would make sendParameter address all subscribers instead of
  // the writer.
  if (IParamObserver* owner = parameter->getOwner())
    if (void* served = owner->cast(kTypeId))
      static_cast<ServerComponent*>(served)->sendParameter(parameter, IParamObserver::kChanged, clientId);
  return false;
}

// Values are written first, and the same loop collects the parameters that need more description.
// These follow as sibling objects after "values" is closed, and the children come last.
void ServerComponent::writeState(Core::AttributeHandler& handler, SyncContext& context) {
  if (getOptions() & kWriteClassId) {
    char text[64];
    if (getClassId().toString(text, sizeof(text))) handler.stringValue("classId", text, 0);
  }

  if (hasPublicParameters()) {
    handler.beginObject("values", 0);
    const int count = getParameters().count();
    for (int i = 0; i < count; i++) {
      Parameter* p = getParameters().at(i);
      if (p->isPrivate()) continue;
      const char* name = p->getName();
      switch (p->getType()) {
        case ParamDescriptor::kString: {
          char text[256];
          text[0] = 0;
          p->getString(text, sizeof(text));
          handler.stringValue(name, text, 0);
          break;
        }
        case ParamDescriptor::kColor:
          // Widening from unsigned 32 bits keeps the number positive: 0xFFFFFFFF is written as
          // 4294967295, not -1.
          handler.intValue(name, static_cast<int64_t>(ParamAccess::colorOf(p)), 0);
          break;
        default:
          handler.doubleValue(name, static_cast<double>(p->getNormalized()), 0);
          break;
      }

      // Parameters beyond kMaxPending in a list still have their value written but get no entry in
      // the extra description.
      if (p->getFlags() & ParamDescriptor::kDescribe) {
        if (p->getType() == ParamDescriptor::kList) {
          if (context.listCount < kMaxPending) context.lists[context.listCount++] = p;
          const int entries = ParamAccess::entryCount(p);
          // A list needs a range only when its limits leave out some entries. With 4 entries,
          // limits 0 to 3 add nothing, while a maximum of 2 queues it as a range too.
          if (p->getMin() > 0 || p->getMax() < static_cast<float>(entries - 1))
            if (context.rangeCount < kMaxPending) context.ranges[context.rangeCount++] = p;
        } else if (context.rangeCount < kMaxPending)
          context.ranges[context.rangeCount++] = p;
      }
      if (!p->isEnabled() && context.disabledCount < kMaxPending) context.disabled[context.disabledCount++] = p;
    }
    handler.endObject("values", 0);
    // Must run before the recursion below: the children fill the same context, and leftovers would
    // be described under the wrong component.
    writeParamInfo(handler, context);
  }

  bool childrenOpen = false;
  const int childCount = countChildren();
  for (int i = 0; i < childCount; i++) {
    Core::Portable::Component* c = getChild(i);
    void* served = c ? c->cast(kTypeId) : nullptr;
    if (!served) continue;
    ServerComponent* child = static_cast<ServerComponent*>(served);
    // A child without public parameters is still written when it has children of its own, so that
    // its descendants can be reached.
    if (!child->hasPublicParameters() && child->countChildren() == 0) continue;
    // Opened at the first child worth writing, so a component without one gets no empty "children"
    // object.
    if (!childrenOpen) {
      handler.beginObject("children", 0);
      childrenOpen = true;
    }
    handler.beginObject(child->getName(), 0);
    child->writeState(handler, context);
    handler.endObject(child->getName(), 0);
  }
  if (childrenOpen) handler.endObject("children", 0);
}

void ServerComponent::writeParamInfo(Core::AttributeHandler& handler, SyncContext& context) {
  if (context.listCount > 0) {
    handler.beginObject("strings", 0);
    for (int i = 0; i < context.listCount; i++) {
      Parameter* p = context.lists[i];
      const char* name = p->getName();
      const char* const* table = ParamAccess::sharedTable(p);
      const int entries = ParamAccess::entryCount(p);
      // A replacement list belongs to this parameter alone, so its texts are written out in full
      // instead of as a number.
      if (ParamAccess::hasReplacement(p) || !table) {
        handler.beginArray(name, 0);
        for (int e = 0; e < entries; e++) handler.stringValue(nullptr, ParamAccess::entry(p, e), 0);
        handler.endArray(name, 0);
        continue;
      }
      // The same table with the same count shares one number. If the first list adds table A as 0
      // and the second adds B as 1, a third using A gets 0 again. sharedStrings is not emptied
      // here, so the numbers run on across the components of one description.
      int index = -1;
      for (int s = 0; s < context.sharedStrings.count(); s++)
        if (context.sharedStrings[s].table == table && context.sharedStrings[s].count == entries) {
          index = s;
          break;
        }
      if (index < 0 && context.sharedStrings.add({table, entries})) index = context.sharedStrings.count() - 1;
      // If the table could not be added, the index is still -1 and the parameter gets no entry.
      if (index >= 0) handler.intValue(name, index, 0);
    }
    handler.endObject("strings", 0);
    context.listCount = 0;
  }

  if (context.rangeCount > 0) {
    handler.beginObject("ranges", 0);
    for (int i = 0; i < context.rangeCount; i++) {
      Parameter* p = context.ranges[i];
      const char* name = p->getName();
      handler.beginObject(name, 0);
      handler.doubleValue("min", p->getMin(), 0);
      handler.doubleValue("max", p->getMax(), 0);
      handler.doubleValue("def", p->getDefault(), 0);
      if (const char* units = ParamAccess::unitName(p)) handler.stringValue("units", units, 0);
      if (p->isNumeric())
        if (const char* curve = ParamAccess::curveName(p)) {
          handler.stringValue("curve", curve, 0);
          handler.doubleValue("mid", ParamAccess::curveMid(p), 0);
        }
      handler.endObject(name, 0);
    }
    handler.endObject("ranges", 0);
    context.rangeCount = 0;
  }

  // Disabled parameters are listed with 1; a missing name means enabled.
  if (context.disabledCount > 0) {
    handler.beginObject("states", 0);
    for (int i = 0; i < context.disabledCount; i++) handler.intValue(context.disabled[i]->getName(), 1, 0);
    handler.endObject("states", 0);
    context.disabledCount = 0;
  }
}

void ServerComponent::applySynchronize(const Core::Portable::Attributes& message, uint32_t clientId) {
  using Core::Portable::Attribute;
  using Core::Portable::Attributes;

  if (const Attributes* values = ParamAccess::objectOf(message.lookup("values"))) {
    const int count = values->count();
    for (int i = 0; i < count; i++) {
      const Attribute* entry = values->at(i);
      // An unknown name may give null here, which admitsClientWrite turns down.
      Parameter* p = findParameter(entry->getName());
      if (!admitsClientWrite(p, clientId)) continue;
      // The kind of the received value picks the setter, not the type of the parameter. A value
      // that is neither text nor number reaches setNormalized as 0.
      if (const char* text = ParamAccess::stringOf(entry))
        p->setString(text, true);
      else
        p->setNormalized(static_cast<float>(ParamAccess::numberOf(entry)), true);
    }
  }

  const Attributes* children = ParamAccess::objectOf(message.lookup("children"));
  if (!children) return;
  const int count = children->count();
  for (int i = 0; i < count; i++) {
    const Attribute* entry = children->at(i);
    Core::Portable::Component* c = findChild(entry->getName());
    void* served = c ? c->cast(kTypeId) : nullptr;
    const Attributes* content = ParamAccess::objectOf(entry);
    // Entries that name no served child or hold no object are skipped without stopping the others.
    if (served && content) static_cast<ServerComponent*>(served)->applySynchronize(*content, clientId);
  }
}

void ServerComponent::sendParameter(Parameter* parameter, int kind, uint32_t clientId) {
  if (!parameter || parameter->isPrivate()) return;
  ServerRootComponent* root = getServerRoot();
  if (!root) return;

  // The component path, a "/" and the name: at most 255 characters, of
  // which the packet field carries the first 127.
  char path[256];
  getPath(path, sizeof(path));
  size_t length = std::strlen(path);
  // A path of 254 characters still takes the slash at index 254 and the terminator at 255. At 255
  // characters nothing is appended, and snprintf below has room for the terminator alone. An empty
  // path gets no slash, so the name stands by itself.
  if (length > 0 && length < 255) {
    path[length++] = '/';
    path[length] = 0;
  }
  std::snprintf(path + length, sizeof(path) - length, "%s", parameter->getName());

  ParamPacketBuffer packet;
  if (!buildParamPacket(packet, parameter, kind, path)) return;
  // sendToSubscribers fills in sender and receiver for each client, so the ids are set here just
  // for the direct send.
  if (clientId == 0)
    root->sendToSubscribers(&packet.header, 0);
  else {
    packet.header.sender = root->getServerId();
    packet.header.receiver = clientId;
    (void)root->getNetwork().send(&packet.header);  // a client that is gone needs no value
  }
}

void ServerComponent::paramChanged(Parameter* parameter, int kind) {
  if (kind != IParamObserver::kChanged && kind != IParamObserver::kRangeChanged) return;
  if (!parameter || parameter->isPrivate()) return;
  ServerRootComponent* root = getServerRoot();
  if (!root) return;
  // Noted before the checks below, so a change to a persistent parameter counts even with no
  // client subscribed or while sending is suppressed.
  if (kind == IParamObserver::kChanged && (parameter->getFlags() & ParamDescriptor::kPersistent))
    root->noteStateChanged();
  if (root->isSyncSuppressed() || root->clientCount() == 0) return;
  sendParameter(parameter, kind, 0);
}

}  // namespace ZEL
}  // namespace Korvalis
