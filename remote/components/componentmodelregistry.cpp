/*
 * Turns class ids into components by searching the registered documents, in the order they were
 * registered, for a template whose id is the class id's text. createForClass chooses the object to
 * build on, stamps it with the class id and lets a builder fill it from the template.
 * replaceComponent uses that to swap a node in a live tree. Until it is handed over, a new
 * component is held by an ObjectReference, so an early return releases it.
 */
#include "remote/components/componentmodelregistry.h"

#include <new>

#include "core/attributes/attributes.h"
#include "core/text/cstring.h"
#include "params/components/componentfactoryregistry.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/remotecomponent.h"
#include "remote/components/remoterootcomponent.h"
#include "remote/model/templateelement.h"

namespace {

/// The registry's component of className when it is a RemoteComponent
/// (anything else is released), else null.
RemoteComponent* createRemote(const std::string& className) {
  if (className.empty()) return nullptr;
  ObjectReference<Object> made =
      ComponentFactoryRegistry::instance()->createComponent(CString(className.c_str()), nullptr);
  if (made && made->canCast(&RemoteComponent::kClassInfo)) return static_cast<RemoteComponent*>(made.detach());
  return nullptr;
}

}  // namespace

bool ComponentModelRegistry::registerModel(ComponentModel* document) {
  if (!document) return false;
  for (const auto& model : models_)
    if (model.get() == document) return false;
  models_.emplace_back(document);
  return true;
}

TemplateElement* ComponentModelRegistry::findTemplateForClass(const UID& classId, ComponentModel** document) const {
  CString text;
  classId.toCString(text);
  for (const auto& model : models_) {
    if (TemplateElement* found = model->findTemplate(text.str())) {
      // createForClass needs the owning document as well: the builder, and a root made without a
      // classname, work on it.
      if (document) *document = model.get();
      return found;
    }
  }
  return nullptr;
}

RemoteComponent* ComponentModelRegistry::createForClass(const UID& classId) {
  ComponentModel* document = nullptr;
  TemplateElement* element = findTemplateForClass(classId, &document);
  if (!element) return nullptr;

  ObjectReference<RemoteComponent> made;
  if (!element->getClassName().empty()) {
    made = ObjectReference<RemoteComponent>::adopt(createRemote(element->getClassName()));
    // Each step runs only when the one before gave nothing: with an unusable classname and an
    // empty classfallback, createRemote answers null twice and the plain RemoteComponent is taken.
    if (!made) made = ObjectReference<RemoteComponent>::adopt(createRemote(element->getClassFallback()));
    if (!made) made = ObjectReference<RemoteComponent>::adopt(new (std::nothrow) RemoteComponent);
  } else {
    auto root = ObjectReference<RemoteRootComponent>::adopt(new (std::nothrow) RemoteRootComponent);
    if (root) root->setDocument(document);
    made = ObjectReference<RemoteComponent>::adopt(root.detach());
  }
  if (!made) return nullptr;
  made->setClassUID(classId);

  auto builder =
      ObjectReference<UniversalComponentBuilder>::adopt(new (std::nothrow) UniversalComponentBuilder(document));
  if (builder) {
    builder->setDefaultClass(&RemoteComponent::kClassInfo);
    // A template that builds past the bounds gives no component.
    if (!builder->buildTemplate(made.get(), *element, *builder.get())) return nullptr;
    auto data = ObjectReference<Attributes>::adopt(new (std::nothrow) Attributes);
    // Class data is optional: when readClassData answers false, the component is still returned,
    // just without it.
    if (data && builder->readClassData(*data.get(), *element)) made->setClassData(*data.get());
  }
  return made.detach();
}

RemoteComponent* ComponentModelRegistry::replaceComponent(Component* existing, const UID& classId) {
  ObjectNode* parentNode = existing ? existing->getParentNode() : nullptr;
  if (!parentNode || !parentNode->canCast(&Component::kClassInfo)) return nullptr;
  // Observers of the parent run inside this call; the parent stays alive.
  ObjectReference<Component> parent(static_cast<Component*>(parentNode));

  ObjectReference<RemoteComponent> made;
  if (!classId.isNull()) made = ObjectReference<RemoteComponent>::adopt(createForClass(classId));
  if (!made) {
    made = ObjectReference<RemoteComponent>::adopt(new (std::nothrow) RemoteComponent);
    if (!made) return nullptr;
    made->setClassUID(classId);
  }
  made->setName(existing->getName());
  made->setFlag(Component::kMutableComponent, true);

  // The tree is untouched up to here, so a refusal leaves it as it was. The old child leaves
  // first, so the parent never holds two children of this name.
  if (!parent->removeChild(existing)) return nullptr;
  // The tree's reference, handed back by removeChild: the old component
  // lives until this call ends, then goes unless someone else holds it.
  auto old = ObjectReference<Component>::adopt(existing);
  RemoteComponent* placed = made.get();
  if (!parent->addChild(placed)) {
    // Once the parent has taken the old child back, detach gives the tree its reference again.
    if (parent->addChild(old.get())) old.detach();
    return nullptr;
  }
  made.detach();  // the parent holds it now
  // The order matters: the context is read before the old component terminates, and observers of
  // the signal find the new one already initialised.
  placed->initialize(old->getContext());
  parent->signalHasChildChanged(placed->getName());
  old->terminate();
  return placed;
}
