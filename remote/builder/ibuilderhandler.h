#pragma once
// What a component build asks of its handler: how a "zel:Component" becomes
// a component object, how it is attached, and how a "zel:Param" becomes a
// parameter of it.

#include "core/text/string.h"

class Attributes;
class Component;
class ComponentElement;
class ComponentModel;
class ForEachElement;
class ParamElement;

/// The substituted texts of a "zel:Component": its name (the id, with "/"
/// made "."), its title and its group.
struct ComponentNames {
  String name;
  String title;
  String group;
};

class IBuilderHandler {
 public:
  /// A new component (one reference, the caller's) for element below
  /// parent (lent), or null to skip the element with its whole subtree.
  virtual Component* createComponent(Component* parent, ComponentElement& element, const ComponentNames& names,
                                     ComponentModel* document) = 0;
  /// Hands the component its class data (lent for the call).
  virtual void initComponent(Component* component, const Attributes& classData) = 0;
  /// Attaches child to parent. True: the parent took over the caller's
  /// reference. False: nothing changed and the caller still holds it.
  virtual bool addChild(Component* parent, Component* child) = 0;
  /// Adds the parameter element describes to component.
  virtual void addParameter(Component* component, ParamElement& element, ComponentModel* document) = 0;
  /// A component element's children are about to be built (begin) or are
  /// built (end).
  virtual void componentScope(ComponentElement& element, bool begin) = 0;
  /// A repetition starts (begin) or ends (end).
  virtual void forEachScope(ForEachElement& element, bool begin) = 0;

 protected:
  ~IBuilderHandler() = default;
};
