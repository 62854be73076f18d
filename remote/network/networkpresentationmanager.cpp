#include "remote/network/networkpresentationmanager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "core/object/debug.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/system/kernel/systeminformation.h"
#include "platform/zelnet/zelnet.h"
#include "remote/network/networkitem.h"
#include "remote/network/networkitemcollection.h"
#include "remote/network/serverdescriptioniterator.h"

DEFINE_CLASS_ABSTRACT(NetworkPresentationManager, NetworkListener, "NetworkPresentationManager");

namespace {

const TranslatedString kNoConnectivity("NetworkPresentation", "Limited or no connectivity to \"%(1)\".");

constexpr const char* kCategory = "Network";
constexpr const char* kDeleteItem = "deleteItem";
constexpr int32_t kRemoveRetryMs = 1000;

// A speaker found or gone is news on the console; only what went wrong is a warning.
void reportToDebugChannel(void*, const char* text) {
  if (Korvalis::ZEL::isDiscoveryReport(text))
    debugPrint("ZELNET:%s\n", text);
  else
    debugWarning("ZELNET:%s\n", text ? text : "");
}

/// The listed items, each held: what is done to one item may take others
/// off the list while the rest are still to come.
std::vector<ObjectReference<NetworkItem>> heldItems(const NetworkItemCollection& collection) {
  std::vector<ObjectReference<NetworkItem>> items;
  for (int32_t i = 0; i < collection.countItems(); ++i) items.emplace_back(collection.getItem(i));
  return items;
}

}  // namespace

NetworkPresentationManager::NetworkPresentationManager(const String& name, Korvalis::ZEL::INetworkManager* network)
    : NetworkListener(name, network), timer_(*this) {
  ZELSetReportFunction(&reportToDebugChannel);
  auto collection = makeObject<NetworkItemCollection>(String("NetworkList"));
  if (addChild(collection.get())) {
    collection_ = collection.detach();  // the child's reference
    (void)addObject(CString("NetworkList"), static_cast<IObject*>(collection_));
  }
  ParamContainer& params = getParams();
  (void)params.addCommand(CString(kCategory), CString("Rescan All"), CString("rescanAll"), kRescanAll);
  (void)params.addString(CString("errorMessage"), kErrorMessage);
  (void)params.addParam(CString("errorState"), kErrorState);
}

NetworkPresentationManager::~NetworkPresentationManager() { leaveRunLoop(); }

tresult NetworkPresentationManager::queryInterface(const UID& iid, void** out) {
  return provideInterface<IServerList>(this, iid, out) ? kResultOk : NetworkListener::queryInterface(iid, out);
}

// --- the timer ----------------------------------------------------------------

tresult NetworkPresentationManager::Timer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void NetworkPresentationManager::Timer::onTimer() {
  // Only a pass that finds input waiting starts a pace: after a quiet pass
  // the loop sleeps on the sockets again. (Restarting the pace after every
  // pass woke an idle program every kInputPaceMs, for ever.)
  const bool input = hasWaitingInput();
  owner_.onTimer();
  if (input) lastPass_ = SystemClock::now();
}

bool NetworkPresentationManager::Timer::hasWaitingInput() {
  if (offered_ <= 0) return false;
  for (int32_t i = 0; i < offered_; ++i) scratch_[static_cast<size_t>(i)].revents = 0;
  if (::poll(scratch_.data(), static_cast<nfds_t>(offered_), 0) <= 0) return false;
  for (int32_t i = 0; i < offered_; ++i)
    if (scratch_[static_cast<size_t>(i)].revents & (POLLIN | POLLERR | POLLHUP)) return true;
  return false;
}

bool NetworkPresentationManager::Timer::isPacing(int64_t now, int32_t left) const {
  // A library with timed work close at hand is in an exchange (a file
  // transfer asks for a pass every 50 ms): its answers wait for no pace.
  return now < lastPass_ + kInputPaceMs && !(left >= 0 && left <= kExchangeMs);
}

int64_t NetworkPresentationManager::Timer::getNextTick() const {
  if (!owner_.started_) return kOnEveryPass;
  // The next slice of items to list is due since ever: "now" read here could
  // lie a millisecond after the loop's own reading and let it sleep that long.
  if (!owner_.waiting_.empty()) return 0;
  const int64_t now = SystemClock::now();
  const int32_t left = owner_.getNetwork()->getTimeout();
  if (isPacing(now, left)) return left < 0 ? lastPass_ + kInputPaceMs : std::min(lastPass_ + kInputPaceMs, now + left);
  return left < 0 ? kOnEveryPass : now + left;
}

void NetworkPresentationManager::Timer::collectDescriptors(std::vector<pollfd>& fds) {
  if (!owner_.started_) return;
  if (isPacing(SystemClock::now(), owner_.getNetwork()->getTimeout())) return;
  Korvalis::ZEL::INetworkManager* network = owner_.getNetwork();
  int32_t count = network->getPollDescriptors(scratch_.data(), static_cast<int32_t>(scratch_.size()));
  if (count > static_cast<int32_t>(scratch_.size())) {
    scratch_.resize(static_cast<size_t>(count) + 8);
    count = network->getPollDescriptors(scratch_.data(), static_cast<int32_t>(scratch_.size()));
  }
  offered_ = std::max<int32_t>(0, std::min(count, static_cast<int32_t>(scratch_.size())));
  for (int32_t i = 0; i < offered_; ++i) fds.push_back(scratch_[static_cast<size_t>(i)]);
}

void NetworkPresentationManager::leaveRunLoop() {
  timer_.stop();
  (void)GetGUI()->removeDescriptorSource(&timer_);
}

void NetworkPresentationManager::onTimer() {
  if (!started_) return;
  getNetwork()->pump();
  listWaitingItems();
  // The items are held for the pass (one may leave the list meanwhile); a
  // pass run from an item's onIdle has a list of its own.
  std::vector<ObjectReference<NetworkItem>> items;
  items.swap(passItems_);
  for (int32_t i = 0; i < collection_->countItems(); ++i) items.emplace_back(collection_->getItem(i));
  for (const auto& item : items)
    if (item) item->onIdle();
  items.clear();
  if (passItems_.empty()) passItems_.swap(items);
}

// --- discovery ----------------------------------------------------------------

void NetworkPresentationManager::startDiscovery() {
  String computer(SystemInformation::getComputerName().c_str(), TextEncoding::ASCII);
  computer.normalize();
  std::string name(static_cast<size_t>(computer.length()) + 1, '\0');
  if (computer.isEmpty() || computer.toCString(TextEncoding::ASCII, name.data(), static_cast<int32_t>(name.size())) < 0)
    name.assign(1, '\0');
  Korvalis::ZEL::INetworkManager* network = getNetwork();
  network->setLocalName(name.c_str());
  started_ = network->start(0) == 0;
  if (!started_) return;
  (void)network->addServerListener(asServerListener());
  (void)network->addErrorListener(asErrorListener());
  timer_.start(0);  // every pass, periodic; joins the idle list unless it is in it
  (void)GetGUI()->addDescriptorSource(&timer_);
}

void NetworkPresentationManager::stopDiscovery() {
  if (!started_) return;
  for (const auto& item : std::exchange(waiting_, {})) item->disconnect(true);
  std::vector<ObjectReference<NetworkItem>> items = heldItems(*collection_);
  for (const auto& item : items) {
    if (!item) continue;
    item->setRemoved(true);
    signalItem("itemRemoved", item.get());
    item->disconnect(true);
  }
  for (const auto& item : items)
    if (item) item->setManager(nullptr);
  items.clear();
  collection_->removeAll();
  Korvalis::ZEL::INetworkManager* network = getNetwork();
  (void)network->removeServerListener(asServerListener());
  (void)network->removeErrorListener(asErrorListener());
  leaveRunLoop();
  // The goodbyes the items just sent go out here and in the library's stop,
  // which sends what is still queued before it closes.
  network->pump();
  network->stop();
  started_ = false;
}

// --- the list -----------------------------------------------------------------

void NetworkPresentationManager::signalItem(const char* id, NetworkItem* item) {
  Variant argument;
  argument.setObject(static_cast<IObject*>(item));
  Message message(CString(id), argument);
  signal(message);
}

void NetworkPresentationManager::signalPlain(const char* id) {
  Message message{CString(id)};
  signal(message);
}

bool NetworkPresentationManager::itemQueryHook(NetworkItem*, int32_t) { return false; }

bool NetworkPresentationManager::itemNoticeHook(NetworkItem*, int32_t) { return false; }

int32_t NetworkPresentationManager::insertIndex(NetworkItem*) { return -1; }

void NetworkPresentationManager::addServer(ServerDescription* description) {
  ObjectReference<NetworkItem> item = createItem(description);
  if (!item) return;
  if (started_ && completesItemsAfterPump())
    waiting_.push_back(std::move(item));
  else
    listItem(item.get());
}

bool NetworkPresentationManager::listItem(NetworkItem* item) {
  // An item listed elsewhere already is not taken: it goes with the caller's
  // reference.
  if (!collection_->insertItem(item, insertIndex(item))) return false;
  item->setManager(this);
  signalItem("itemAdded", item);
  signalPlain("propertyChanged");
  return true;
}

void NetworkPresentationManager::listWaitingItems() {
  // A slice per pass: the library is pumped between slices, so a device that
  // answers meanwhile is subscribed without waiting for a burst of others to
  // be built. Each is taken out before it is completed: completing one may
  // run a pass (a wait) that lists the rest.
  const int64_t end = SystemClock::now() + kListSliceMs;
  while (!waiting_.empty() && SystemClock::now() < end) {
    ObjectReference<NetworkItem> item = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    completeItem(item.get());
    listItem(item.get());
  }
}

std::vector<ObjectReference<NetworkItem>> NetworkPresentationManager::takeWaitingItemsUpTo(int32_t serverId) {
  std::vector<ObjectReference<NetworkItem>> items;
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [serverId](const ObjectReference<NetworkItem>& item) {
    return item->getDescription()->serverId == serverId;
  });
  if (it == waiting_.end()) return items;
  ++it;
  items.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(it));
  waiting_.erase(waiting_.begin(), it);
  return items;
}

void NetworkPresentationManager::removeServer(int32_t serverId) {
  // A server that goes before its item was listed is listed now, after the
  // items that came before it, and then removed: observers hear of every
  // server that came, in the order they came, and then of its going.
  std::vector<ObjectReference<NetworkItem>> ahead = takeWaitingItemsUpTo(serverId);
  for (const auto& item : ahead) {
    completeItem(item.get());
    if (listItem(item.get()) || item.get() != ahead.back().get()) continue;
    // Not taken by the list: nobody heard of it; it only lets go of its device.
    item->setRemoved(true);
    item->disconnect(false);
    return;
  }
  if (NetworkItem* item = collection_->findItem(serverId)) deleteItem(item);
}

void NetworkPresentationManager::deleteItem(NetworkItem* item) {
  ObjectReference<NetworkItem> keep(item);
  if (item->canRemove()) {
    removeItem(item);
    signalPlain("propertyChanged");
    return;
  }
  char id[64];
  std::snprintf(id, sizeof id, "%s%p", kDeleteItem, static_cast<void*>(item));
  Variant argument;
  argument.setObject(static_cast<IObject*>(item));
  auto message = makeObject<Message>(CString(id), argument);
  postToSelf(message.get(), kRemoveRetryMs);
}

void NetworkPresentationManager::removeItem(NetworkItem* item) {
  ObjectReference<NetworkItem> keep(item);
  item->setRemoved(true);
  signalItem("itemRemoved", item);
  item->disconnect(false);
  ObjectReference<NetworkItem> listed = collection_->removeItem(item);
  item->setManager(nullptr);
}

void NetworkPresentationManager::updateServer(int32_t serverId) {
  NetworkItem* item = collection_->findItem(serverId);
  if (!item) return;
  ObjectReference<NetworkItem> keep(item);
  Korvalis::ZEL::ServerRecord record{};
  if (readServerRecord(serverId, record)) {
    const String hostName(std::string(Korvalis::ZEL::readText(record.hostName)).c_str(), TextEncoding::UTF8);
    ServerDescription& description = *item->getDescription();
    if (hostName.compare(description.hostName) != 0) {
      description.hostName = hostName;
      item->updateHostname();
    }
  }
  itemChanged(item);
  signalItem("itemChanged", item);
}

void NetworkPresentationManager::onError(int32_t code, const String& address, uint16_t port, bool flag) {
  if (code != Korvalis::ZEL::kErrorConnectionDropped && code != Korvalis::ZEL::kErrorConnectionRefused) return;
  // Items still waiting to be listed hear of it too: a dropped connection
  // lost the subscription they made.
  std::vector<ObjectReference<NetworkItem>> items = heldItems(*collection_);
  items.insert(items.end(), waiting_.begin(), waiting_.end());
  for (const auto& item : items) {
    if (!item) continue;
    const ServerDescription& d = *item->getDescription();
    const bool madeUpForLocal = d.locality != 0 && flag;
    if (d.port != port || !(d.address.compare(address, kStringIgnoreCase) == 0 || madeUpForLocal)) continue;
    if (!madeUpForLocal) {
      String text = d.name;
      const String hostname = item->getHostnameText();
      if (!hostname.isEmpty()) text.append(String(" ")).append(hostname);
      String message;
      message.appendFormatArg(kNoConnectivity.getText(), Variant(text));
      if (IParameter* p = parameter(kErrorMessage)) p->setValue(Variant(message), false);
      if (IParameter* p = parameter(kErrorState)) p->setValue(Variant(int32_t{1}), false);
      signalPlain("propertyChanged");
    }
    item->onNetworkError(code);
  }
}

void NetworkPresentationManager::notify(ISubject* subject, IMessage& message) {
  const char* id = message.getID().str();
  if (id && std::string_view(id).starts_with(kDeleteItem)) {
    auto* item = unknownCast<NetworkItem>(message.getArg(0).asObject());
    if (item && collection_->getChildIndex(item) >= 0) deleteItem(item);
    return;
  }
  NetworkListener::notify(subject, message);
}

void NetworkPresentationManager::setFilter(IItemFilter* filter) { collection_->setFilter(filter); }

ServerDescriptionIterator* NetworkPresentationManager::newServerIterator() {
  return new (std::nothrow) ServerDescriptionIterator(collection_);
}

ObjectReference<Iterator> NetworkPresentationManager::newChildIterator() const {
  return collection_->newChildIterator();
}

tresult NetworkPresentationManager::initialize(IUnknown* context) {
  keepContext(context);
  return kResultOk;
}

// --- commands and properties ----------------------------------------------------

bool NetworkPresentationManager::checkCommandCategory(const CString& category) const {
  return category == kCategory || NetworkListener::checkCommandCategory(category);
}

bool NetworkPresentationManager::interpretCommand(const CommandMsg& command) {
  if (command.category == kCategory) {
    if (command.name == "Rescan All") {
      if (command.checkOnly) return true;
      (void)getNetwork()->rescan(1);
      if (IParameter* p = parameter(kErrorState)) p->setValue(Variant(int32_t{0}), false);
      return true;
    }
    if (command.name == "Simulate Errors") {
      if (command.checkOnly) return true;
      getNetwork()->simulateErrors();
      return true;
    }
  }
  return NetworkListener::interpretCommand(command);
}

bool NetworkPresentationManager::getProperty(Variant& value, const CString& name) {
  if (name == "hasItems") {
    value = int32_t{collection_->countItems() > 0 ? 1 : 0};
    return true;
  }
  if (name == "hasErrors") {
    Variant state;
    if (IParameter* p = parameter(kErrorState)) p->getValue(state);
    value = int32_t{state.asInt() != 0 ? 1 : 0};
    return true;
  }
  return NetworkListener::getProperty(value, name);
}
