#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "params/components/component.h"

/// Links same-named components of several members: a change of a linkable
/// parameter (flag kLinkable) of a source member is copied, with update, to
/// the parameter with the same tag in every other member. Sources are the
/// master members, or every member with observeAll (two channels of one
/// speaker that follow each other). Child handlers, one per child name of
/// the members, link the members' children of that name, so a handler
/// mirrors the members' trees.
///
/// Owns one reference to each member while it is a member (so a member
/// that is destroyed elsewhere never leaves a dangling entry) and its child
/// handlers (as component children). Observes the linkable parameters of
/// its sources. GUI thread only.
class ComponentLinkHandler : public Component {
  DECLARE_CLASS(ComponentLinkHandler, Component)
 public:
  /// Empty name (the class factory).
  ComponentLinkHandler() : ComponentLinkHandler(String()) {}
  /// name: the name of the components it links (or of a channel link).
  explicit ComponentLinkHandler(const String& name);
  /// A copy of the Component part only: no members, observeAll copied.
  ComponentLinkHandler(const ComponentLinkHandler& other);
  /// Removes every member (ending its observation), then the component part
  /// destroys the child handlers.
  ~ComponentLinkHandler() override;

  bool isObserveAll() const { return observeAll_; }
  void setObserveAll(bool state) { observeAll_ = state; }

  /// Appends component (null: nothing) as a member, observing its linkable
  /// parameters when it is a source (isMaster, or observeAll), and does the
  /// same for each named child component through the child handler of that
  /// name (made when missing). A component already a member is not added
  /// twice.
  virtual void addComponent(Component* component, bool isMaster);
  /// Takes component out of the members (the others keep their order),
  /// ends the observation of its parameters and does the same for its named
  /// children in the existing child handlers. Nothing for a non-member.
  virtual void removeComponent(Component* component);

  /// Copies every linkable value of source (a member) to the other members
  /// now, with update, and then, with two members or more, the values of
  /// source's children through the child handlers. Nothing when source is
  /// not a member.
  void copyFromMaster(Component* source);

  int32_t countMembers() const { return static_cast<int32_t>(members_.size()); }
  /// The member at index (lent), null outside.
  Component* getMember(int32_t index) const;
  bool hasMember(const Component* component) const;
  /// The child handler named name (lent), or null.
  ComponentLinkHandler* findChildHandler(const String& name) const;

  /// "changed" from an observed parameter: the copy to the other members.
  void notify(ISubject* subject, IMessage& message) override;

 protected:
  /// The members in order (each retained).
  std::vector<ObjectReference<Component>>& getMembers() { return members_; }

 private:
  void observeLinkable(Component& component, bool on);

  bool observeAll_ = false;
  std::vector<ObjectReference<Component>> members_;
};
