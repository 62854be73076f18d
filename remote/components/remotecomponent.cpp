/*
 * Passes what a mirrored component is asked about parameters and named objects on to the root of
 * its tree. Each forwarding method looks up the matching interface on the remote root through
 * forwardTarget, calls it, and lets the reference go when it returns. The component keeps no
 * pointer to the root, so moving it to another parent needs no update here.
 */
#include "remote/components/remotecomponent.h"

#include "core/object/objectreference.h"

DEFINE_CLASS(RemoteComponent, UniversalComponent, "RemoteComponent");

namespace {

/// The root's interface I (retained) when the root has one that is not
/// self's own; null otherwise.
template <class I>
ObjectReference<I> forwardTarget(const RemoteComponent& self, I* own) {
  auto target = ObjectReference<I>::adopt(queryInterfaceOf<I>(self.getRemoteRoot()));
  // A class derived from this one may be the root itself. Without this check its inherited methods
  // would find their own interface and call themselves without end.
  if (target.get() == own) target.reset();
  return target;
}

}  // namespace

RemoteComponent::RemoteComponent(const RemoteComponent& other)
    : UniversalComponent(other), IParamResolver(), IParamActionHandler() {}

tresult RemoteComponent::queryInterface(const UID& iid, void** out) {
  if (iid == IParamActionHandler::iid) {
    retain();
    *out = static_cast<IParamActionHandler*>(this);
    return kResultOk;
  }
  if (iid == IParamResolver::iid) {
    retain();
    *out = static_cast<IParamResolver*>(this);
    return kResultOk;
  }
  return UniversalComponent::queryInterface(iid, out);
}

IParameterController* RemoteComponent::getRemoteRoot() const {
  ObjectNode* parent = getParentNode();
  if (!parent || !parent->canCast(&RemoteComponent::kClassInfo)) return nullptr;
  // The call is virtual, so the climb ends at the first ancestor that overrides it with an answer
  // of its own, or with null at a parent that is no RemoteComponent.
  return static_cast<RemoteComponent*>(parent)->getRemoteRoot();
}

bool RemoteComponent::paramChanged(IParameter* parameter) {
  auto root = forwardTarget<IParameterController>(*this, asParameterController());
  return root && root->paramChanged(parameter);
}

void RemoteComponent::paramEdit(IParameter* parameter, bool begin) {
  if (auto root = forwardTarget<IParameterController>(*this, asParameterController()))
    root->paramEdit(parameter, begin);
}

IUnknown* RemoteComponent::getNamedObject(const CString& name) {
  auto root = forwardTarget<INamedObjectProvider>(*this, static_cast<INamedObjectProvider*>(this));
  return root ? root->getNamedObject(name) : nullptr;
}

int32_t RemoteComponent::resolveParameter(IParameter* parameter) {
  auto root = forwardTarget<IParamResolver>(*this, static_cast<IParamResolver*>(this));
  return root ? root->resolveParameter(parameter) : 0;
}

bool RemoteComponent::handleAction(IParameter* parameter, const ParamAction& action) {
  auto root = forwardTarget<IParamActionHandler>(*this, static_cast<IParamActionHandler*>(this));
  return root && root->handleAction(parameter, action);
}
