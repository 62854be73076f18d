#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "remote/model/componentmodel.h"

class Component;
class RemoteComponent;
class TemplateElement;

/// Decides what a device-announced class id becomes: a component built from
/// the template whose id is the class id's text form in one of the
/// registered documents, or, when none has one, a plain RemoteComponent that
/// carries the class id. The client root asks it when the class a device
/// announces for a child differs from the local one.
///
/// One per process (instance(), made on first use and released with the
/// other singletons). Holds a reference to every registered document. GUI
/// thread only.
class ComponentModelRegistry : public Object, public Singleton<ComponentModelRegistry> {
 public:
  ComponentModelRegistry() = default;

  /// Appends document (retained) to the documents searched by class id.
  /// False for null or a document already registered.
  bool registerModel(ComponentModel* document);
  int32_t countModels() const { return static_cast<int32_t>(models_.size()); }

  /// The first template (lent) whose id is the text form of classId, over
  /// the registered documents in order; its document (lent) into document
  /// when given. Null when none has one.
  TemplateElement* findTemplateForClass(const UID& classId, ComponentModel** document = nullptr) const;
  /// A new component (one reference, the caller's) built from the template
  /// of classId, carrying classId, or null when there is no template or its
  /// build passes the builder's bounds (ComponentBuilder). A
  /// template with a classname makes that class (a RemoteComponent, else
  /// classfallback's, else a plain RemoteComponent); one without makes a
  /// RemoteRootComponent that keeps the document.
  RemoteComponent* createForClass(const UID& classId);
  /// Puts a component for classId in the place of existing: the component
  /// createForClass makes (not tried for the null class id), else a plain
  /// RemoteComponent with classId. It takes existing's name and the mutable
  /// flag, becomes a child of existing's parent and is initialised with
  /// existing's context; the parent signals the "hasChild[<name>]" property
  /// change; then existing is terminated and the tree's reference to it is
  /// released. Whoever needs the old component afterwards must hold a
  /// counted reference to it (or observe "hasChild[<name>]"), never a plain
  /// pointer. Answers the new component (lent: its parent holds it), or null
  /// when existing has no parent or nothing could be made (nothing changes
  /// then).
  RemoteComponent* replaceComponent(Component* existing, const UID& classId);

 private:
  std::vector<ObjectReference<ComponentModel>> models_;
};
