/*
 * Keeps one link's members and derives from them the master's alias bindings and the listing flags
 * of the members' network items. The master is looked up by id at each use, so no stored pointer
 * has to follow it in or out. Alias digits are member positions, so sortMembers has to run before
 * bindAliases.
 */
#include "speakers/linking/speakerlinkhandler.h"

#include <algorithm>
#include <string>

#include "params/parameters/ialiasparam.h"
#include "remote/network/networkitemcollection.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/linking/speakerlinkmanager.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS(SpeakerLinkHandler, ComponentLinkHandler, "SpeakerLinkHandler");

namespace {

/// The link alias of speaker named name + the position (lent), or null.
ObjectReference<IAliasParam> linkAlias(SpeakerComponent& speaker, const CString& name, int32_t position) {
  const std::string aliasName = std::string(name.str()) + std::to_string(position);
  return queryReference<IAliasParam>(speaker.findParameter(CString(aliasName.c_str())));
}

/// The aliases of each link name carry the digits 1 to 5.
constexpr int32_t kAliasesPerName = 5;

}  // namespace

SpeakerLinkHandler::SpeakerLinkHandler(const String& linkId) : ComponentLinkHandler(String(kName)), linkId_(linkId) {}

SpeakerLinkHandler::~SpeakerLinkHandler() {
  // As speakers leaving the link, while this is still a SpeakerLinkHandler.
  while (countMembers() > 0) {
    // Held here because the removal drops the handler's own reference. Going from the end lets a
    // sorted link lose its slaves before its master.
    ObjectReference<Component> member{getMember(countMembers() - 1)};
    removeComponent(member.get());
  }
}

SpeakerComponent* SpeakerLinkHandler::getSpeaker(int32_t index) const {
  Component* member = getMember(index);
  return member && member->canCast(&SpeakerComponent::kClassInfo) ? static_cast<SpeakerComponent*>(member) : nullptr;
}

SpeakerComponent* SpeakerLinkHandler::findMaster() const {
  for (int32_t i = 0, n = countMembers(); i < n; ++i)
    if (SpeakerComponent* speaker = getSpeaker(i); speaker && speaker->getId() == linkId_) return speaker;
  return nullptr;
}

void SpeakerLinkHandler::sortMembers() {
  auto& members = getMembers();
  // Stable, so members that compare equal keep their order and their alias digits.
  std::stable_sort(members.begin(), members.end(),
                   [](const ObjectReference<Component>& a, const ObjectReference<Component>& b) {
                     return a->compare(*b.get()) < 0;
                   });
}

void SpeakerLinkHandler::updateListingFlags(SpeakerNetworkManager* network) {
  if (!network) return;
  const bool hasMaster = findMaster() != nullptr;
  for (int32_t i = 0, n = countMembers(); i < n; ++i) {
    SpeakerComponent* speaker = getSpeaker(i);
    if (!speaker) continue;
    SpeakerNetworkItem* item = network->findItemForSpeaker(speaker);
    if (!item) continue;
    const String controlId = speaker->getControlId();
    // In link "A", speaker "B" with "ctrl_id" "A" is hidden while speaker "A" is a member. Once
    // "A" has left, hasMaster is false and "B" is listable again.
    const bool slaveWithMaster = hasMaster && !controlId.isEmpty() && controlId != speaker->getId();
    item->setListable(!slaveWithMaster);
  }
  if (NetworkItemCollection* list = network->getCollection()) list->signalChanged();
}

void SpeakerLinkHandler::bindAliases(const std::vector<CString>& linkNames) {
  SpeakerComponent* master = findMaster();
  if (!master) return;
  // All digits are unbound first, so a position that is no longer filled does not keep a departed
  // speaker's parameter.
  for (const CString& name : linkNames)
    for (int32_t digit = 1; digit <= kAliasesPerName; ++digit)
      if (auto alias = linkAlias(*master, name, digit)) alias->setOriginal(nullptr);
  for (const CString& name : linkNames)
    for (int32_t i = 0, n = countMembers(); i < n; ++i) {
      // Index 0 takes digit 1. A position for which the master has no alias is skipped.
      auto alias = linkAlias(*master, name, i + 1);
      Component* member = getMember(i);
      if (!alias || !member) continue;
      if (IParameter* original = member->findParameter(name)) alias->setOriginal(original);
    }
}

void SpeakerLinkHandler::removeComponent(Component* component) {
  // SpeakerLinkManager::removeSpeaker calls this on every handler, so a non-member must cause no
  // signals.
  if (!component || !hasMember(component)) return;
  // First, so the master lookup and the flags below see only the members that remain.
  ComponentLinkHandler::removeComponent(component);
  if (SpeakerComponent* master = findMaster()) master->signalPropertyChanged(CString());
  if (SpeakerLinkManager* links = SpeakerLinkManager::peekInstance()) updateListingFlags(links->getSpeakerList());
}
