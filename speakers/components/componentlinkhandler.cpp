/*
 * Mirrors the trees of its members as a tree of handlers, so that a change in one member's
 * parameter lands in the matching parameter of the others. Adding a member starts the observation
 * and descends by child name, making handlers as needed; removing one walks the same path and
 * undoes it. Changes then arrive in notify(), which copies the value across by tag, while
 * copyFromMaster() pushes the current values once without waiting for a change. The observe-all
 * state has to be set before members are added, because it is read at that moment and passed down
 * to the child handlers.
 */
#include "speakers/components/componentlinkhandler.h"

#include <algorithm>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS(ComponentLinkHandler, Component, "ComponentLinkHandler");

namespace {

/// The named children of component that are components, each retained (the
/// calls made for them may change the tree).
std::vector<ObjectReference<Component>> namedChildComponents(Component& component) {
  std::vector<ObjectReference<Component>> children;
  for (int32_t i = 0, n = component.countChildren(); i < n; ++i) {
    ObjectNode* child = component.getChild(i);
    // A child without a name is left out, because the name is the key under which its handler is
    // found.
    if (child && child->canCast(&Component::kClassInfo) && !child->getName().isEmpty())
      children.emplace_back(static_cast<Component*>(child));
  }
  return children;
}

void copyValue(IParameter& from, IParameter& to) {
  Variant value;
  from.getValue(value);
  to.setValue(value, true);
}

}  // namespace

ComponentLinkHandler::ComponentLinkHandler(const String& name) : Component(name, String()) {}

ComponentLinkHandler::ComponentLinkHandler(const ComponentLinkHandler& other)
    : Component(other), observeAll_(other.observeAll_) {}

ComponentLinkHandler::~ComponentLinkHandler() {
  // Going through removeComponent() rather than clearing the list also ends the observation and
  // empties the child handlers while they are still in the tree. Called from a destructor, the
  // virtual call runs this class's version, not an override.
  while (!members_.empty()) {
    // A copy: the entry goes while the member is still needed.
    ObjectReference<Component> member = members_.back();
    removeComponent(member.get());
  }
}

Component* ComponentLinkHandler::getMember(int32_t index) const {
  return index >= 0 && index < countMembers() ? members_[static_cast<size_t>(index)].get() : nullptr;
}

bool ComponentLinkHandler::hasMember(const Component* component) const {
  return std::any_of(members_.begin(), members_.end(), [&](const auto& m) { return m.get() == component; });
}

ComponentLinkHandler* ComponentLinkHandler::findChildHandler(const String& name) const {
  Component* child = findChildComponent(name);
  return child && child->canCast(&ComponentLinkHandler::kClassInfo) ? static_cast<ComponentLinkHandler*>(child)
                                                                    : nullptr;
}

void ComponentLinkHandler::observeLinkable(Component& component, bool on) {
  // The off pass picks parameters by the same flag as the on pass, so kLinkable must stay as it is
  // while a parameter is observed.
  for (int32_t i = 0, n = component.countParameters(); i < n; ++i) {
    IParameter* p = component.getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kLinkable)) continue;
    if (on)
      addObserverOf(p, asObserver());
    else
      removeObserverOf(p, asObserver());
  }
}

void ComponentLinkHandler::addComponent(Component* component, bool isMaster) {
  if (!component || hasMember(component)) return;
  members_.emplace_back(component);
  if (observeAll_ || isMaster) observeLinkable(*component, true);
  for (const ObjectReference<Component>& child : namedChildComponents(*component)) {
    ComponentLinkHandler* handler = findChildHandler(child->getName());
    if (!handler) {
      auto made = makeObject<ComponentLinkHandler>(child->getName());
      // Without a handler only this child's branch stays unlinked; the remaining children are
      // still handled.
      if (!made || !addChild(made.get())) continue;
      handler = made.detach();  // the tree holds it now
    }
    handler->setObserveAll(observeAll_);
    handler->addComponent(child.get(), isMaster);
  }
}

void ComponentLinkHandler::removeComponent(Component* component) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m.get() == component; });
  if (it == members_.end()) return;
  // Held until the children are done with.
  ObjectReference<Component> member = std::move(*it);
  members_.erase(it);
  // Done for followers too, although their parameters may not be observed, since nothing records
  // which members were added as masters.
  observeLinkable(*member, false);
  // A child handler left without members stays in the tree, and a later member with a child of
  // that name uses it again.
  for (const ObjectReference<Component>& child : namedChildComponents(*member)) {
    if (ComponentLinkHandler* handler = findChildHandler(child->getName())) {
      handler->setObserveAll(observeAll_);
      handler->removeComponent(child.get());
    }
  }
}

void ComponentLinkHandler::copyFromMaster(Component* source) {
  if (!source || !hasMember(source)) return;
  // Members as they are now: a copy may make a device value arrive, which
  // may change the members.
  const std::vector<ObjectReference<Component>> members = members_;
  for (const ObjectReference<Component>& member : members) {
    if (member.get() == source) continue;
    for (int32_t i = 0, n = source->countParameters(); i < n; ++i) {
      IParameter* p = source->getParameterAt(i);
      if (!p || !p->hasFlag(ParamFlags::kLinkable)) continue;
      // Tags decide the match, so a member lacking the tag is skipped; the linkable flag is read
      // on the source alone.
      if (IParameter* target = member->findParameterByTag(p->getTag())) copyValue(*p, *target);
    }
  }
  if (members.size() < 2) return;
  for (const ObjectReference<Component>& child : namedChildComponents(*source))
    if (ObjectReference<ComponentLinkHandler> handler{findChildHandler(child->getName())})
      handler->copyFromMaster(child.get());
}

void ComponentLinkHandler::notify(ISubject* subject, IMessage& message) {
  if (!subject || message.getID() != Signals::kChanged) return Component::notify(subject, message);
  auto changed = queryReference<IParameter>(subject);
  if (!changed) return;
  const int32_t tag = changed->getTag();
  const std::vector<ObjectReference<Component>> members = members_;
  for (const ObjectReference<Component>& member : members) {
    IParameter* target = member->findParameterByTag(tag);
    // The sender's own member finds the very parameter that changed and is skipped here, so the
    // sender need not be looked up first.
    if (!target || target == changed.get()) continue;
    // Two channels that follow each other: the one the user is moving is
    // left to the user.
    if (observeAll_ && target->hasFlag(ParamFlags::kUserEdit)) continue;
    copyValue(*changed, *target);
  }
}
