/*
 * Stands in the component tree for a wrapped plug-in object and forwards calls to the interfaces
 * that object offers. Where an interface is missing, the answer is the base component's or a
 * neutral default such as null, 0 or true. setPlugIn chooses the object, initialize and terminate
 * pass the lifecycle on to it, and releasePlugIn hands it back to the plug-in manager. During
 * those two lifecycle calls callContext_ stands in for the alias's own context.
 */
#include "remote/components/componentalias.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "platform/system/files/pluginmanager.h"
#include "remote/components/ipluginstate.h"

DEFINE_CLASS(ComponentAlias, Component, "ComponentAlias");

namespace {

/// Sets a context field for the duration of one call.
class CallContext {
 public:
  // The destructor writes null, not the earlier value, so two of these must not be nested on one
  // field.
  CallContext(IUnknown*& field, IUnknown* context) : field_(field) { field_ = context; }
  ~CallContext() { field_ = nullptr; }
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

 private:
  IUnknown*& field_;
};

}  // namespace

// The copy refers to the same wrapped object. callContext_ is left out because it has meaning only
// during a call.
ComponentAlias::ComponentAlias(const ComponentAlias& other)
    : Component(other), IComponentAlias(), plugIn_(other.plugIn_), plugInClass_(other.plugInClass_) {}

ComponentAlias::~ComponentAlias() = default;

tresult ComponentAlias::queryInterface(const UID& iid, void** out) {
  if (iid == IComponentAlias::iid) {
    retain();
    *out = static_cast<IComponentAlias*>(this);
    return kResultOk;
  }
  return Component::queryInterface(iid, out);
}

bool ComponentAlias::setPlugIn(IUnknown* object) {
  plugIn_ = ObjectReference<IUnknown>::adopt(queryInterfaceOf<IUnknown>(object));
  // Cleared first, so that an object with neither node nor description does not keep the previous
  // object's class.
  plugInClass_ = UID();
  PlugInDescription description;
  const bool described = plugIn_ && GetPlugInManager()->getClassDescription(plugIn_.get(), description);
  // The node's own name goes before the description's; with neither, the alias keeps the name it
  // had.
  if (auto node = plugInAs<IObjectNode>()) {
    setName(node->getName());
    plugInClass_ = node->getClassUID();
  } else if (described) {
    setName(String(description.name.c_str(), TextEncoding::UTF8));
  }
  // The plug-in manager's class of the object names the node when it knows one.
  if (described) plugInClass_ = description.classId;
  return true;
}

void ComponentAlias::releasePlugIn() {
  // detach empties plugIn_ without releasing, so the reference passes to the plug-in manager.
  GetPlugInManager()->releaseInstance(plugIn_.detach());
  plugInClass_ = UID();
}

// While the wrapped object is being initialized or terminated the base may have no context, so the
// one for the call goes first.
IUnknown* ComponentAlias::getAliasContext() const { return callContext_ ? callContext_ : getContext(); }

const UID& ComponentAlias::getClassUID() const {
  return plugInClass_.isNull() ? Component::getClassUID() : plugInClass_;
}

IObjectNode* ComponentAlias::findByPath(const String& path) const {
  if (path.equals(String("plugInUnknown"))) {
    // Lent: the alias holds the wrapped object.
    auto node = plugInAs<IObjectNode>();
    return node.get();
  }
  return Component::findByPath(path);
}

// The wrapped object is initialized first and the base only after it succeeds.
tresult ComponentAlias::initialize(IUnknown* context) {
  auto component = plugInAs<IComponent>();
  if (!component) return Component::initialize(context);
  tresult result;
  {
    // This scope ends before the base is initialized; from then on getAliasContext answers with
    // getContext().
    CallContext during(callContext_, context);
    result = component->initialize(context);
  }
  if (result == kResultOk) return Component::initialize(context);
  // On failure the base is terminated and the caller gets the wrapped object's own result.
  Component::terminate();
  return result;
}

tresult ComponentAlias::terminate() {
  // Taken and held before the base terminates, because the wrapped object still needs it
  // afterwards.
  auto context = ObjectReference<IUnknown>(getContext());
  tresult result = Component::terminate();
  if (auto component = plugInAs<IComponent>()) {
    CallContext during(callContext_, context.get());
    component->terminate();
  }
  // The answer is the base's; what the wrapped object's terminate returned is not passed on.
  return result;
}

bool ComponentAlias::canTerminate() const {
  auto component = plugInAs<IComponent>();
  return component ? component->canTerminate() : true;
}

IUnknown* ComponentAlias::getNamedObject(const CString& name) {
  auto provider = plugInAs<INamedObjectProvider>();
  return provider ? provider->getNamedObject(name) : nullptr;
}

tresult ComponentAlias::appendContextMenu(IMenu* menu) {
  auto target = plugInAs<IContextMenuHandler>();
  return target ? target->appendContextMenu(menu) : kNotImplemented;
}

// Parameters come from the wrapped controller alone: without one the alias shows none, whatever
// the base holds.
int32_t ComponentAlias::countParameters() const {
  auto controller = plugInAs<IController>();
  return controller ? controller->countParameters() : 0;
}

IParameter* ComponentAlias::getParameterAt(int32_t index) const {
  auto controller = plugInAs<IController>();
  return controller ? controller->getParameterAt(index) : nullptr;
}

IParameter* ComponentAlias::findParameter(const CString& name) const {
  auto controller = plugInAs<IController>();
  return controller ? controller->findParameter(name) : nullptr;
}

IUnknown* ComponentAlias::getObject(const CString& name, const UID& classUID) {
  auto controller = plugInAs<IController>();
  // The base is asked only when there is no controller; a null from the controller is final.
  return controller ? controller->getObject(name, classUID) : Component::getObject(name, classUID);
}

IParameter* ComponentAlias::findParameterByTag(int32_t tag) const {
  auto controller = plugInAs<IController>();
  return controller ? controller->findParameterByTag(tag) : nullptr;
}

IUnknown* ComponentAlias::createView(const CString& name, const Variant& data, const Rect& bounds) {
  auto factory = plugInAs<IViewFactory>();
  return factory ? factory->createView(name, data, bounds) : nullptr;
}

bool ComponentAlias::checkCommandCategory(const CString& category) const {
  auto handler = plugInAs<ICommandHandler>();
  return handler ? handler->checkCommandCategory(category) : Component::checkCommandCategory(category);
}

bool ComponentAlias::interpretCommand(const CommandMsg& command) {
  auto handler = plugInAs<ICommandHandler>();
  return handler ? handler->interpretCommand(command) : Component::interpretCommand(command);
}

bool ComponentAlias::getProperty(Variant& value, const CString& name) {
  // Unlike getObject, a wrapped object that answers false does not end the search: the base is
  // asked next.
  if (auto object = plugInAs<IObject>())
    if (object->getProperty(value, name)) return true;
  return Component::getProperty(value, name);
}

bool ComponentAlias::load(const Storage& storage) {
  auto state = plugInAs<IPlugInState>();
  // An object without IPlugInState has nothing to restore, which counts as success; with it, any
  // result but kResultOk is a failure.
  return state ? state->loadState(storage.getAttributes()) == kResultOk : true;
}

bool ComponentAlias::save(Storage& storage) const {
  auto state = plugInAs<IPlugInState>();
  // As in load, having no state to write counts as success.
  return state ? state->saveState(storage.getAttributes()) == kResultOk : true;
}
