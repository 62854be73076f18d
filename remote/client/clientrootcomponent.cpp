#include "remote/client/clientrootcomponent.h"

#include <algorithm>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/object/debug.h"
#include "core/signals/message.h"
#include "params/components/hostappinfo.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/parameter.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/zelnet/zelnet.h"
#include "protocol/protocolrecords.h"
#include "remote/client/componentstructurereader.h"
#include "remote/client/componentstructurewriter.h"
#include "remote/client/headlesspopupmenuservice.h"
#include "remote/client/menucommandhandler.h"
#include "remote/client/paramwireaccess.h"
#include "remote/client/pendingcallregistry.h"
#include "remote/components/devicedefault.h"
#include "remote/protocol/messageattributes.h"

DEFINE_CLASS(ClientRootComponent, RemoteComponent, "ClientRootComponent");

using namespace Korvalis::ZEL;

/// Marks the root as synchronizing for one application of device values
/// (nests: the outermost one ends it).
class ClientRootComponent::Synchronizing {
 public:
  explicit Synchronizing(ClientRootComponent& root) : root_(root) { ++root_.synchronizing_; }
  ~Synchronizing() { --root_.synchronizing_; }
  Synchronizing(const Synchronizing&) = delete;
  Synchronizing& operator=(const Synchronizing&) = delete;

 private:
  ClientRootComponent& root_;
};

namespace {

/// True when description holds at most budget values (attributes and list
/// elements, at every depth; budget is what is left) and no text longer than
/// ClientRootComponent::kMaxMenuText characters.
bool menuFits(const Attributes& description, int32_t& budget);

bool menuValueFits(const Variant& value, int32_t& budget) {
  if (--budget < 0) return false;
  if (value.isString()) return value.asString().length() <= ClientRootComponent::kMaxMenuText;
  if (const auto* list = unknownCast<Attributes>(value.asObject())) return menuFits(*list, budget);
  if (const auto* queue = unknownCast<AttributeQueue>(value.asObject())) {
    for (int32_t i = 0; i < queue->count(); ++i)
      if (!menuValueFits(queue->getEntry(i)->getValue(), budget)) return false;
  }
  return true;
}

bool menuFits(const Attributes& description, int32_t& budget) {
  for (int32_t i = 0; i < description.countAttributes(); ++i) {
    const Attribute* entry = description.at(i);
    if (entry->getName().length() > ClientRootComponent::kMaxMenuText) return false;
    if (!menuValueFits(entry->getValue(), budget)) return false;
  }
  return true;
}

/// A fixed record of code as the handler got it: the record when its size
/// field is the layout's size, else null.
template <class Record>
const Record* recordOf(const PacketHeader& header) {
  return header.size == sizeof(Record) ? reinterpret_cast<const Record*>(&header) : nullptr;
}

}  // namespace

ClientRootComponent::ClientRootComponent(const String& name)
    : ClientRootComponent(name, ZELGetNetworkManager(), ZELGetFileTransferManager()) {}

ClientRootComponent::ClientRootComponent(const String& name, INetworkManager* network, IFileTransferManager* files)
    : RemoteComponent(name), implementation_(*this, network, files) {
  HostAppInfo info;
  if (getHostAppInfo(info)) {
    implementation_.setClientName(info.title);
    implementation_.setClientInternalName(info.applicationID);
  }
}

ClientRootComponent::ClientRootComponent(const ClientRootComponent& other)
    : RemoteComponent(other),
      implementation_(*this, other.implementation_),
      ignoreDeviceStates_(other.ignoreDeviceStates_),
      sendEditRecords_(other.sendEditRecords_),
      deviceStateApplied_(other.deviceStateApplied_),
      menuService_(other.menuService_) {
  // The waiting values belong to the other tree's parameters; the copy
  // waits with the same values for its own.
  for (const DeferredValue& value : other.deferred_)
    if (IParameter* own = getDeviceRoot()->findParameterByPath(pathOf(value.parameter.get())))
      deferValue(own, value.position);
  for (const HeldListValue& value : other.heldLists_)
    if (IParameter* own = getDeviceRoot()->findParameterByPath(pathOf(value.parameter.get())))
      holdListValue(own, value.text);
}

ClientRootComponent::~ClientRootComponent() = default;

// --- idle work on the run loop ----------------------------------------------

ClientRootComponent::IdleWork::~IdleWork() { leave(); }

tresult ClientRootComponent::IdleWork::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void ClientRootComponent::IdleWork::join() {
  if (!listed) listed = GetGUI()->addIdleTask(this);
}

void ClientRootComponent::IdleWork::leave() {
  if (listed) GetGUI()->removeIdleTask(this);
  listed = false;
}

void ClientRootComponent::IdleWork::tick(int32_t) {
  // A value held back by an edit under way has no time yet: the end of the
  // edit gives it one.
  if (root_.nextIdleWork_ == kNoIdleWork) {
    root_.scheduleIdleWork();
    if (root_.nextIdleWork_ == kNoIdleWork) return;
  }
  if (SystemClock::now() < root_.nextIdleWork_) return;
  ObjectReference<ClientRootComponent> keep(&root_);
  root_.onIdle();
}

int64_t ClientRootComponent::IdleWork::getNextTick() const {
  return root_.nextIdleWork_ == kNoIdleWork ? kOnEveryPass : root_.nextIdleWork_;
}

void ClientRootComponent::scheduleIdleWork() {
  int64_t due = kNoIdleWork;
  for (const IdleRequest& request : idleQueue_) due = std::min(due, request.at);
  if (implementation_.getServerId() != 0) due = std::min(due, implementation_.getLastKeepAlive() + kKeepAliveMs);
  const RecentEdits& recent = implementation_.getRecentEdits();
  // A list value waiting for the device's entries has no time: the state
  // that tells them applies it.
  for (const DeferredValue& value : deferred_)
    if (!value.parameter->hasFlag(ParamFlags::kUserEdit) && !awaitsEntries(value.parameter.get()))
      due = std::min(due, recent.holdEnd(value.parameter.get()));
  nextIdleWork_ = due;
  if (due != kNoIdleWork || !deferred_.empty())
    idleWork_.join();
  else
    idleWork_.leave();
}

bool ClientRootComponent::queueIdle(UniversalComponent* component, int64_t at) {
  if (!component) return false;
  keepIdleRequest(idleQueue_, component, at);
  if (nextIdleWork_ > at) scheduleIdleWork();
  return true;
}

IParameterController* ClientRootComponent::getRemoteRoot() const {
  return const_cast<ClientRootComponent*>(this)->asParameterController();
}

CString ClientRootComponent::pathOf(IParameter* parameter) {
  CString path;
  if (!parameter) return path;
  if (auto* component = unknownCast<RemoteComponent>(parameter->getController()))
    component->makeParamPath(path, parameter);
  return path;
}

// --- records ----------------------------------------------------------------

int32_t ClientRootComponent::receive(void* context, const PacketHeader* record) {
  if (!record) return 0;
  const uint32_t code = record->code;
  if (code == kPacketBM || code == kPacketSM) {
    if (const auto* meters = recordOf<MeterPacket>(*record)) onMeterPacket(*meters);
  } else if (code == kPacketAF || code == kPacketDF || code == kPacketSF) {
    IFileTransferManager* files = implementation_.getFiles();
    return files ? files->handleRecord(context, record) : 0;
  } else if (code == kPacketOB) {
    onOB(*record);
  } else if (code == kPacketBD) {
    onBD(*record);
  } else if (code == kPacketRL) {
    onRL(*record);
  } else if (code == kPacketCT) {
    onCT(*record);
  } else if (isMessageCode(code)) {
    onMessagePacket(*reinterpret_cast<const Korvalis::ZEL::MessagePacket*>(record));
  } else if (code == kPacketVP || code == kPacketCP || code == kPacketSP || code == kPacketLP || code == kPacketRP) {
    onValuePacket(*record);
  } else {
    INetworkManager* network = implementation_.getNetwork();
    return network ? network->defaultHandling(context, record) : 0;
  }
  return 0;
}

int64_t ClientRootComponent::getTime() { return SystemClock::now(); }

void ClientRootComponent::onMeterPacket(const MeterPacket&) {}
void ClientRootComponent::onRL(const PacketHeader&) {}
void ClientRootComponent::onBD(const PacketHeader&) {}
void ClientRootComponent::onOB(const PacketHeader&) {}
void ClientRootComponent::onCT(const PacketHeader&) {}

void ClientRootComponent::onMessagePacket(const Korvalis::ZEL::MessagePacket& record) {
  auto message = makeObject<MessageAttributes>();
  // A body that does not decode leaves a message without id, which nothing
  // acts on; nothing of it is applied.
  (void)message->decode(record);
  CString url;
  message->getCString(CString("url"), url);
  Component* target = findTarget(url);
  if (!target) return;
  // What the device addresses to its root is the root's to handle.
  if (target == getDeviceRoot()) target = this;
  ObjectReference<Component> keep(target);
  const CString& id = message->getID();
  if (id == "MethodResponse")
    PendingCallRegistry::instance()->handleResponse(*message.get(), record.header.sender);
  else if (id == "SubscriptionReply") {
    // The device sends its state before this reply: a value sent from now
    // on is newer than anything it says.
    implementation_.setAwaitingState(false);
    onSubscriptionReply(*message.get());
  } else if (id == "SubscriptionLost")
    onSubscriptionLost(*message.get());
  else
    target->notify(asSubject(), *message.get());
}

Component* ClientRootComponent::findTarget(const CString& url) {
  // One child name per level: empty pieces and ".." name no child, so a
  // device never reaches above the root.
  ObjectNode* node = getDeviceRoot();
  std::string_view rest(url.str());
  while (node && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view piece = rest.substr(0, slash);
    node = piece.empty() ? nullptr : node->findChild(String(std::string(piece).c_str(), TextEncoding::UTF8));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) node = nullptr;
  }
  return node && node->canCast(&Component::kClassInfo) ? static_cast<Component*>(node) : nullptr;
}

void ClientRootComponent::onSubscriptionReply(MessageAttributes&) {}

void ClientRootComponent::onSubscriptionLost(MessageAttributes&) {
  const uint32_t serverId = implementation_.getServerId();
  if (serverId == 0) return;
  if (PendingCallRegistry::exists())
    PendingCallRegistry::instance()->cancelCalls(implementation_.getLinkId(), serverId);
  implementation_.subscribe(serverId);
}

void ClientRootComponent::onValuePacket(const PacketHeader& record) {
  // Every value record has its path at 16 and its flags at 144.
  const auto* value = reinterpret_cast<const ParamValuePacket*>(&record);
  if (record.size < sizeof(ParamValuePacket)) return;
  CString path;
  IParameter* parameter = valuePaths_.find(getDeviceRoot(), readText(value->path), path);
  if (!parameter || !parameter->hasFlag(ParamFlags::kPublic)) return;
  ObjectReference<IParameter> keep(parameter);
  Synchronizing synchronizing(*this);
  const uint16_t flags = value->flags;

  switch (record.code) {
    case kPacketVP:
      if (!recordOf<ParamValuePacket>(record)) return;
      if (!applyDeviceValue(parameter, flags, value->value)) return;
      paramTransferred(path, parameter, false);
      break;
    case kPacketSP: {
      const auto* text = recordOf<ParamStringPacket>(record);
      if (!text) return;
      dropDeferredValue(parameter);
      ParamWireAccess::setText(parameter, readText(text->text));
      paramTransferred(path, parameter, false);
      break;
    }
    case kPacketCP: {
      const auto* color = recordOf<ParamColorPacket>(record);
      if (!color) return;
      dropDeferredValue(parameter);
      ParamWireAccess::setColor(parameter, color->color);
      paramTransferred(path, parameter, false);
      break;
    }
    case kPacketRP: {
      const auto* range = recordOf<ParamRangePacket>(record);
      if (!range) return;
      // A range that cannot be (min above max, numbers that are not
      // finite) is refused whole: its value would be read against it.
      if (!ParamWireAccess::applyRange(parameter, range->min, range->max, range->mid, range->def,
                                       readText(range->curve), readText(range->units)))
        return;
      dropDeferredValue(parameter);
      ParamWireAccess::setDisplayPosition(parameter, range->value);
      break;
    }
    case kPacketLP: {
      const auto* list = recordOf<ParamListPacket>(record);
      if (!list) return;
      replaceEntries(parameter, ParamWireAccess::splitEntries(readText(list->entries)));
      dropDeferredValue(parameter);
      ParamWireAccess::setDisplayPosition(parameter, list->value);
      break;
    }
    default:
      return;
  }
  if (!ignoreDeviceStates_) parameter->enable((flags & kParamFlagDisabled) == 0);
}

bool ClientRootComponent::replaceEntries(IParameter* list, const std::vector<String>& entries) {
  if (!list) return false;
  // The default is an index into the entries being replaced: its text is
  // what it means. A list without one keeps none.
  String meant;
  Variant def;
  const bool settle = list->getType() == ParamType::kList && DeviceDefault::valueOf(list, def);
  if (settle) list->valueToString(meant, def);
  if (!ParamWireAccess::replaceEntries(list, entries)) return false;
  if (settle && !meant.isEmpty()) DeviceDefault::settleListDefault(list, findEntryMeaning(list, meant));
  return true;
}

int32_t ClientRootComponent::findEntryMeaning(IParameter* list, const String& text) const {
  if (!list || text.isEmpty()) return -1;
  Variant min, max;
  list->getMin(min);
  list->getMax(max);
  for (int64_t v = min.asInt64(), last = max.asInt64(); v <= last; ++v) {
    String entry;
    list->valueToString(entry, Variant(v));
    if (entry == text) return static_cast<int32_t>(v);
  }
  return -1;
}

bool ClientRootComponent::deferWhileHeld(IParameter* parameter, uint16_t flags, float position) {
  // The device's answers to what the user sends while editing, and right
  // after, would make the control jump back: they wait, and the last one
  // is applied once the hold ends.
  if (parameter->hasFlag(ParamFlags::kUserEdit)) {
    deferValue(parameter, position);
    return true;
  }
  const int32_t type = parameter->getType();
  RecentEdits& recent = implementation_.getRecentEdits();
  if ((type == ParamType::kInteger || type == ParamType::kFloat) && recent.endedRecently(parameter, getTime())) {
    if ((flags & kParamFlagForce) == 0) {
      deferValue(parameter, position);
      return true;
    }
    recent.forget(parameter);
  }
  return false;
}

bool ClientRootComponent::awaitsEntries(IParameter* parameter) const {
  return !deviceStateApplied_ && parameter->getType() == ParamType::kList;
}

bool ClientRootComponent::applyDeviceValue(IParameter* parameter, uint16_t flags, float position) {
  // The position counts the device's entries, which are not known yet.
  if (awaitsEntries(parameter)) {
    deferValue(parameter, position);
    return false;
  }
  if (deferWhileHeld(parameter, flags, position)) return false;
  dropDeferredValue(parameter);
  ParamWireAccess::setDisplayPosition(parameter, position);
  return true;
}

void ClientRootComponent::holdUntilAnswered(IParameter* parameter) {
  // The device wrote the state it answers a subscription with before it
  // read this value: that state is older here, and the device's answer to
  // the value follows it. Until then the value is held as after an edit.
  if (!implementation_.isAwaitingState()) return;
  const int32_t type = parameter->getType();
  if (type == ParamType::kInteger || type == ParamType::kFloat)
    implementation_.getRecentEdits().remember(parameter, getTime());
}

void ClientRootComponent::deferValue(IParameter* parameter, float position) {
  if (!parameter) return;
  for (DeferredValue& value : deferred_)
    if (value.parameter.get() == parameter) {
      value.position = position;
      return;
    }
  deferred_.push_back({ObjectReference<IParameter>(parameter), position});
  scheduleIdleWork();
}

void ClientRootComponent::dropDeferredValue(IParameter* parameter) {
  for (auto it = deferred_.begin(); it != deferred_.end(); ++it)
    if (it->parameter.get() == parameter) {
      deferred_.erase(it);
      return;
    }
}

void ClientRootComponent::applyDeferredValue() {
  const int64_t now = getTime();
  const RecentEdits& recent = implementation_.getRecentEdits();
  for (auto it = deferred_.begin(); it != deferred_.end(); ++it) {
    IParameter* parameter = it->parameter.get();
    if (parameter->hasFlag(ParamFlags::kUserEdit) || recent.endedRecently(parameter, now) || awaitsEntries(parameter))
      continue;
    const DeferredValue value = *it;
    deferred_.erase(it);
    Synchronizing synchronizing(*this);
    ParamWireAccess::setDisplayPosition(parameter, value.position);
    paramTransferred(pathOf(parameter), parameter, false);
    return;
  }
}

// --- messages ---------------------------------------------------------------

void ClientRootComponent::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (id == "Synchronize") {
    applySyncData(MessageAttributes::cast(&message));
  } else if (id == "SynchronizePart") {
    if (MessageAttributes* part = MessageAttributes::cast(&message)) applySynchronizePart(*part);
  } else if (id == "UpdateMenu") {
    if (MessageAttributes* menu = MessageAttributes::cast(&message)) openDeviceMenu(*menu);
  } else {
    RemoteComponent::notify(subject, message);
  }
}

AttributeQueue* ClientRootComponent::sharedTableOf(MessageAttributes& message) {
  Attributes* shared = message.getAttributes(CString("shared"));
  return shared ? shared->getQueue(CString("strings")) : nullptr;
}

void ClientRootComponent::applySyncData(MessageAttributes* message) {
  if (!message) return;
  {
    Synchronizing synchronizing(*this);
    ComponentStructureReader(*this, sharedTableOf(*message)).apply(*getDeviceRoot(), *message);
    implementation_.setAwaitingState(false);
    deviceStateApplied_ = true;
  }
  // Outside the synchronizing state: these are the program's own values
  // and go out, now against the device's entries.
  applyHeldListValues();
  if (!deferred_.empty()) scheduleIdleWork();
}

void ClientRootComponent::holdListValue(IParameter* parameter, const String& text) {
  for (HeldListValue& value : heldLists_)
    if (value.parameter.get() == parameter) {
      value.text = text;
      return;
    }
  heldLists_.push_back({ObjectReference<IParameter>(parameter), text});
}

void ClientRootComponent::applyHeldListValues() {
  std::vector<HeldListValue> held;
  held.swap(heldLists_);
  for (const HeldListValue& value : held) {
    IParameter* parameter = value.parameter.get();
    auto list = queryReference<IListParam>(parameter);
    const int32_t index = list ? list->findValue(Variant(value.text)) : -1;
    if (index < 0) {
      // An entry the device does not have: any other would be a guess, so
      // the device keeps what it holds.
      CString path = pathOf(parameter);
      debugWarning("not sent to the device, its list %.64s has no such entry", path.str());
      continue;
    }
    parameter->setValue(Variant(index), true);
  }
}

void ClientRootComponent::applySynchronizePart(MessageAttributes& message) {
  CString part;
  message.getCString(CString("part"), part);
  if (part.isEmpty()) return;
  Component* found = findTarget(part);
  if (!found || !found->canCast(&RemoteComponent::kClassInfo)) return;
  Synchronizing synchronizing(*this);
  ComponentStructureReader reader(*this, sharedTableOf(message));
  RemoteComponent* component = static_cast<RemoteComponent*>(found);
  if (component->hasFlag(kMutableComponent)) component = reader.checkClass(component, message);
  ObjectReference<RemoteComponent> keep(component);
  reader.apply(*component, message);
}

void ClientRootComponent::openDeviceMenu(MessageAttributes& message) {
  CString path;
  message.getCString(CString("paramName"), path);
  auto* parameter = unknownCast<Parameter>(getDeviceRoot()->findParameterByPath(path));
  if (!parameter) return;
  int32_t budget = kMaxMenuValues;
  if (!menuFits(message, budget)) {
    debugWarning("device menu of %.64s refused: more than %d entries or a text longer than %d\n", path.str(),
                 int(kMaxMenuValues), int(kMaxMenuText));
    return;
  }
  IPopupMenuService* service = menuService_ ? menuService_ : HeadlessPopupMenuService::instance();
  auto handler = makeObject<MenuCommandHandler>(this, path);
  auto menu = ObjectReference<IUnknown>::adopt(
      service->createPopupMenu(static_cast<IAttributeList*>(&message), static_cast<ICommandHandler*>(handler.get())));
  if (!menu) return;
  // The pending signal holds the menu until it is delivered: the service
  // keeps it only while someone else does.
  Variant argument;
  argument.setObject(menu.get()).share();
  Message update(CString("updateMenu"), argument);
  parameter->signal(update);
}

void ClientRootComponent::sendSynchronize() {
  auto message = makeObject<MessageAttributes>("Synchronize");
  ComponentStructureWriter::write(*getDeviceRoot(), *message.get());
  implementation_.sendMessage(*message.get(), implementation_.getEncoding());
}

void ClientRootComponent::setDeviceRoot(RemoteComponent* component) {
  if (deviceRoot_) deviceRoot_->setFlag(kDeviceRoot, false);
  deviceRoot_ = component == this ? nullptr : component;
  if (deviceRoot_) deviceRoot_->setFlag(kDeviceRoot, true);
}

void ClientRootComponent::paramTransferred(const CString&, IParameter*, bool) {}

void ClientRootComponent::componentReplaced(const CString&, const UID&) {}

// --- local side -------------------------------------------------------------

void ClientRootComponent::onIdle() {
  const int64_t now = getTime();
  if (now - implementation_.getLastKeepAlive() >= kKeepAliveMs) {
    KeepAlivePacket alive{};
    alive.header = {kPacketAK, sizeof alive, 0, 0};
    implementation_.sendRecord(alive.header);
    implementation_.setLastKeepAlive(now);
  }
  applyDeferredValue();
  // The components that asked and are due; those asking again meanwhile
  // wait for the next pass, so each sends at most one change signal per
  // pass. Those not due yet stay queued before any runs.
  std::vector<IdleRequest> running;
  running.swap(idleQueue_);
  for (IdleRequest& request : running)
    if (request.at > now) idleQueue_.push_back(std::move(request));
  for (IdleRequest& request : running)
    if (request.component) request.component->runRequestedIdle();
  // The buffer is kept for the next requests: a pass allocates nothing.
  running.clear();
  if (idleQueue_.empty()) idleQueue_.swap(running);
  scheduleIdleWork();
}

namespace {

// A path that does not fit a record is never sent cut: the cut path could
// name another parameter on the device.
bool pathFits(const CString& path) {
  if (path.length() < static_cast<int32_t>(sizeof(ParamValuePacket::path))) return true;
  debugWarning("not sent to the device, the path is too long for a record: %.40s...\n", path.str());
  return false;
}

}  // namespace

void ClientRootComponent::sendValue(const CString& path, float position) {
  ParamValuePacket record{};
  record.header = {kPacketVP, sizeof record, 0, 0};
  writeText(record.path, path.str());
  record.value = position;
  implementation_.sendRecord(record.header);
}

void ClientRootComponent::sendColor(const CString& path, IParameter* parameter) {
  ParamColorPacket record{};
  record.header = {kPacketCP, sizeof record, 0, 0};
  writeText(record.path, path.str());
  record.color = ParamWireAccess::getColor(parameter);
  implementation_.sendRecord(record.header);
}

bool ClientRootComponent::paramChanged(IParameter* parameter) {
  if (!parameter || !parameter->hasFlag(ParamFlags::kPublic)) return true;
  if (implementation_.isSendingSuspended() || isSynchronizing()) return true;
  const CString path = pathOf(parameter);
  if (!pathFits(path)) return true;
  // The device hears this value after anything it said before, so an
  // older device value must not be applied after it.
  dropDeferredValue(parameter);
  switch (parameter->getType()) {
    case ParamType::kString: {
      ParamStringPacket record{};
      record.header = {kPacketSP, sizeof record, 0, 0};
      writeText(record.path, path.str());
      ParamWireAccess::getText(parameter, record.text, sizeof record.text);
      implementation_.sendRecord(record.header);
      break;
    }
    case ParamType::kColor:
      sendColor(path, parameter);
      break;
    default:
      // A list the device describes without entries has no value to send
      // (its position would divide by a count of -1).
      if (DeviceDefault::isEmptyList(parameter)) return true;
      if (awaitsEntries(parameter)) {
        String text;
        parameter->toString(text);
        holdListValue(parameter, text);
        return true;
      }
      holdUntilAnswered(parameter);
      sendValue(path, ParamWireAccess::getDisplayPosition(parameter));
      break;
  }
  paramTransferred(path, parameter, true);
  return true;
}

void ClientRootComponent::paramEdit(IParameter* parameter, bool begin) {
  if (!parameter || !parameter->hasFlag(ParamFlags::kPublic)) return;
  parameter->setFlag(ParamFlags::kUserEdit, begin);
  if (!begin) implementation_.getRecentEdits().remember(parameter, getTime());
  if (!deferred_.empty()) scheduleIdleWork();
  if (!sendEditRecords_ || implementation_.isSendingSuspended()) return;
  const CString path = pathOf(parameter);
  if (!pathFits(path)) return;
  ParamEditPacket record{};
  record.header = {kPacketEP, sizeof record, 0, 0};
  writeText(record.path, path.str());
  record.state = begin ? kParamFlagEditing : 0;
  implementation_.sendRecord(record.header);
}

bool ClientRootComponent::handleAction(IParameter* parameter, const ParamAction& action) {
  if (!parameter || !parameter->hasFlag(ParamFlags::kPublic) || implementation_.isSendingSuspended()) return false;
  const CString path = pathOf(parameter);
  if (action.kind == ParamAction::kSetValue) {
    if (!pathFits(path)) return false;
    parameter->setFlag(ParamFlags::kUserEdit, false);
    dropDeferredValue(parameter);
    if (parameter->getType() == ParamType::kColor) {
      sendColor(path, parameter);
    } else if (DeviceDefault::isEmptyList(parameter)) {
      return true;  // no entry to send
    } else if (awaitsEntries(parameter)) {
      String text;
      parameter->valueToString(text, action.value);
      holdListValue(parameter, text);
    } else {
      holdUntilAnswered(parameter);
      sendValue(path, ParamWireAccess::displayPositionOf(parameter, action.value));
    }
    return true;
  }
  if (action.kind == ParamAction::kOpenMenu && parameter->getType() == ParamType::kString) {
    auto message = makeObject<MessageAttributes>("UpdateMenu");
    message->setCString(CString("paramName"), path);
    implementation_.sendMessage(*message.get(), kPacketMJ);
    return true;
  }
  return false;
}
