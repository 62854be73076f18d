/*
 * Groups speakers into one handler per "ctrl_id" and keeps those handlers in step as speakers
 * join, change link or disappear. Joining sorts the members, copies the master's values, updates
 * the listing flags and then binds the aliases, in that order. Speakers leave through
 * removeSpeaker, dissolveLink or the speaker list's "itemRemoved". Loops that make speakers leave
 * run over retained copies, because leaving changes the lists.
 */
#include "speakers/linking/speakerlinkmanager.h"

#include <algorithm>

#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/linking/speakerlinkhandler.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(SpeakerLinkManager, Component, "SpeakerLinkManager");

SpeakerLinkManager::SpeakerLinkManager() : Component(String(kName), String()) {
  setSpeakerList(SpeakerNetworkManager::peekInstance());
  SpeakerLinkServices::install(this);
}

SpeakerLinkManager::~SpeakerLinkManager() {
  SpeakerLinkServices::uninstall(this);
  // Before the handlers go: a member removal that still reaches this manager then gets a null
  // list, and updateListingFlags does nothing.
  setSpeakerList(nullptr);
  while (!handlers_.empty()) {
    ObjectReference<SpeakerLinkHandler> handler = std::move(handlers_.back());
    handlers_.pop_back();
  }
}

void SpeakerLinkManager::setSpeakerList(SpeakerNetworkManager* list) {
  // Setting the same list again must not register the observer twice.
  if (list == list_) return;
  if (list_) list_->removeObserver(asObserver());
  list_ = list;
  if (list_) list_->addObserver(asObserver());
}

void SpeakerLinkManager::addLinkName(const CString& name) {
  for (const CString& known : linkNames_)
    if (known == name) return;
  linkNames_.push_back(name);
}

void SpeakerLinkManager::setPendingSlave(SpeakerComponent* speaker) { pendingSlave_.assign(speaker); }

// Goes by the present "ctrl_id", so after a change it finds the new link and not the one the
// speaker is still a member of.
SpeakerLinkHandler* SpeakerLinkManager::findHandler(const SpeakerComponent* speaker) const {
  if (!speaker) return nullptr;
  const String controlId = speaker->getControlId();
  if (controlId.isEmpty()) return nullptr;
  for (const ObjectReference<SpeakerLinkHandler>& handler : handlers_)
    if (handler->getLinkId() == controlId) return handler.get();
  return nullptr;
}

SpeakerLinkHandler* SpeakerLinkManager::getHandler(int32_t index) const {
  return index >= 0 && index < countHandlers() ? handlers_[static_cast<size_t>(index)].get() : nullptr;
}

// A caller holding its own reference, as dissolveLink does, delays the destruction until it lets
// go.
bool SpeakerLinkManager::removeHandler(SpeakerLinkHandler* handler) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h.get() == handler; });
  if (it == handlers_.end()) return false;
  // Destroyed once out of the list, so nothing finds it meanwhile.
  ObjectReference<SpeakerLinkHandler> gone = std::move(*it);
  handlers_.erase(it);
  return true;
}

void SpeakerLinkManager::addSpeaker(SpeakerComponent* speaker) {
  if (!speaker) return;
  ObjectReference<SpeakerComponent> keep(speaker);
  const String controlId = speaker->getControlId();
  if (!controlId.isEmpty()) {
    // A speaker is a member of one link at most: a "ctrl_id" that changes
    // from one link to another leaves the old one first.
    const std::vector<ObjectReference<SpeakerLinkHandler>> handlers = handlers_;
    // Walks a copy that retains the handlers, so a change to handlers_ during a removal cannot
    // break the loop. A handler emptied here stays listed and is used again when its id is next
    // named.
    for (const ObjectReference<SpeakerLinkHandler>& other : handlers)
      if (other->getLinkId() != controlId && other->hasMember(speaker)) other->removeComponent(speaker);

    ObjectReference<SpeakerLinkHandler> handler{findHandler(speaker)};
    if (!handler) {
      handler = makeObject<SpeakerLinkHandler>(controlId);
      handlers_.push_back(handler);
    }
    // The flag marks the master: speaker "A" with "ctrl_id" "A" gives true, speaker "B" with
    // "ctrl_id" "A" gives false.
    handler->addComponent(speaker, speaker->getId() == controlId);
    handler->sortMembers();
    // Runs at every join, whether master or slave. Until the master is a member, nothing is
    // copied.
    if (SpeakerComponent* master = handler->findMaster()) {
      handler->copyFromMaster(master);
      master->signalPropertyChanged(CString());
    }
    handler->updateListingFlags(list_);
  }
  // Looked up again after the signals above, and null for an empty "ctrl_id". It follows the sort
  // because the positions choose the alias digits.
  if (SpeakerLinkHandler* handler = findHandler(speaker)) handler->bindAliases(linkNames_);
}

void SpeakerLinkManager::removeSpeaker(SpeakerComponent* speaker) {
  if (!speaker) return;
  ObjectReference<SpeakerComponent> keep(speaker);
  const std::vector<ObjectReference<SpeakerLinkHandler>> handlers = handlers_;
  // Asks every handler, since findHandler returns null once the "ctrl_id" is empty. Handlers
  // without the speaker ignore the call.
  for (const ObjectReference<SpeakerLinkHandler>& handler : handlers) handler->removeComponent(speaker);
}

int32_t SpeakerLinkManager::countLinkMembers(const SpeakerComponent* speaker) const {
  const SpeakerLinkHandler* handler = findHandler(speaker);
  return handler ? handler->countMembers() : 0;
}

bool SpeakerLinkManager::hasLinkMaster(const SpeakerComponent* speaker) const {
  const SpeakerLinkHandler* handler = findHandler(speaker);
  return handler && handler->findMaster();
}

void SpeakerLinkManager::dissolveLink(SpeakerComponent* speaker) {
  ObjectReference<SpeakerLinkHandler> handler{findHandler(speaker)};
  if (!handler) return;
  // Collected before any "ctrl_id" is cleared, because each clearing takes a speaker out of the
  // handler and would shift the indexes.
  std::vector<ObjectReference<SpeakerComponent>> members;
  for (int32_t i = 0, n = handler->countMembers(); i < n; ++i)
    if (SpeakerComponent* member = handler->getSpeaker(i)) members.emplace_back(member);
  for (const ObjectReference<SpeakerComponent>& member : members)
    if (IParameter* controlId = member->findParameter(CString("ctrl_id"))) controlId->fromString(String(), true);
  (void)removeHandler(handler.get());
}

void SpeakerLinkManager::speakerItemRemoved(IUnknown* itemObject) {
  // Any item's removal drops the chosen slave, not just the removal of that speaker's own item.
  setPendingSlave(nullptr);
  auto* item = unknownCast<SpeakerNetworkItem>(itemObject);
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  // Here the "ctrl_id" is still set, unlike in removeSpeaker, so findHandler leads straight to the
  // link.
  if (speaker && !speaker->getControlId().isEmpty()) {
    ObjectReference<SpeakerComponent> keep(speaker);
    if (ObjectReference<SpeakerLinkHandler> handler{findHandler(speaker)}) {
      handler->removeComponent(speaker);
      if (handler->countMembers() == 0) (void)removeHandler(handler.get());
    }
    // The remaining members move up: when "B" leaves "A", "B", "C", speaker "C" goes from digit 3
    // to 2 and digit 3 is left unbound. If the link was emptied, no handler is found.
    if (SpeakerLinkHandler* handler = findHandler(speaker)) handler->bindAliases(linkNames_);
  }
  setPendingSlave(nullptr);
}

void SpeakerLinkManager::notify(ISubject* subject, IMessage& message) {
  // Only the list observed now counts; its other messages go on to the base.
  if (subject && list_ && subject == list_->asSubject()) {
    if (message.getID() == "itemRemoved") {
      speakerItemRemoved(message.getArg(0).asObject());
      return;
    }
    if (message.getID() == "destroyed") {
      list_ = nullptr;  // it is going: nothing to unregister from
      return;
    }
  }
  Component::notify(subject, message);
}
