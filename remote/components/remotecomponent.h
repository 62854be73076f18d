#pragma once

#include "remote/components/iparamactionhandler.h"
#include "remote/components/universalcomponent.h"

/// A UniversalComponent that mirrors one component of a device. It does not
/// talk to the device itself: parameter changes and edits, named-object
/// requests, parameter resolution and parameter actions go up the tree to
/// the remote root's parameter controller (getRemoteRoot), which is the
/// device root's. Without a remote root (a parent that is no remote
/// component) they go nowhere and answer 0, false or null.
///
/// Every DSP block and speaker component of a device tree derives from it.
class RemoteComponent : public UniversalComponent, public IParamResolver, public IParamActionHandler {
  DECLARE_CLASS(RemoteComponent, UniversalComponent)
 public:
  /// Empty name (the class factory).
  RemoteComponent() : RemoteComponent(String()) {}
  explicit RemoteComponent(const String& name) : UniversalComponent(name) {}
  RemoteComponent(const RemoteComponent& other);

  /// IParamActionHandler and IParamResolver (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return UniversalComponent::retain(); }
  int32_t release() override { return UniversalComponent::release(); }

  /// The parameter controller of the device root (lent): the parent's remote
  /// root when the parent is a RemoteComponent, else null.
  virtual IParameterController* getRemoteRoot() const;

  // Forwarded to the remote root's interface of the same kind, unless that
  // is this component's own.
  bool paramChanged(IParameter* parameter) override;
  void paramEdit(IParameter* parameter, bool begin) override;
  IUnknown* getNamedObject(const CString& name) override;
  int32_t resolveParameter(IParameter* parameter) override;
  bool handleAction(IParameter* parameter, const ParamAction& action) override;
};
