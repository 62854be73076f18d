#pragma once

#include "core/object/objectreference.h"
#include "params/components/component.h"
#include "remote/components/icomponentalias.h"

/// Lets an object made elsewhere (by the plug-in manager), which implements
/// some of the component interfaces itself, stand in a component tree as a
/// Component. Every call of a component interface goes to the wrapped
/// object when it answers that interface (asked at call time), and to the
/// alias's own component behaviour otherwise: initialize, terminate and
/// canTerminate; the controller (parameters by index, name and tag, named
/// objects); views; commands; named objects and context menus; the
/// scripting properties (the object's first); load and save (the object's
/// IPlugInState with the storage's list: true when it answers 0).
///
/// Node: the alias takes the wrapped node's name and class UID; a wrapped
/// object that is no node gives the name of the plug-in manager's
/// description of it (IPlugInManager::getClassDescription). When the plug-in
/// manager describes the object, its class id is the alias's class UID.
/// The path "plugInUnknown" below the alias finds the wrapped object's node.
///
/// Holds one reference to the wrapped object. GUI thread only.
class ComponentAlias : public Component, public IComponentAlias {
  DECLARE_CLASS(ComponentAlias, Component)
 public:
  /// Wraps nothing (the class factory): a plain component until setPlugIn.
  ComponentAlias() = default;
  /// Shares the wrapped object (retained) and the node class UID.
  ComponentAlias(const ComponentAlias& other);
  ~ComponentAlias() override;

  /// IComponentAlias (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return Component::retain(); }
  int32_t release() override { return Component::release(); }

  /// Releases the object wrapped so far and wraps object (retained; null
  /// wraps nothing). Name and class UID as under Node above. True.
  virtual bool setPlugIn(IUnknown* object);
  /// Hands the wrapped object back to the plug-in manager (its
  /// releaseInstance) and forgets it.
  virtual void releasePlugIn();
  virtual bool hasPlugIn() const { return static_cast<bool>(plugIn_); }

  // IComponentAlias
  IUnknown* getPlugIn() const override { return plugIn_.get(); }
  /// The context of the call in progress into the wrapped object, else the
  /// component's own.
  IUnknown* getAliasContext() const override;

  // IObjectNode
  const UID& getClassUID() const override;
  IObjectNode* findByPath(const String& path) const override;

  // IComponent
  tresult initialize(IUnknown* context) override;
  tresult terminate() override;
  bool canTerminate() const override;
  // INamedObjectProvider, IContextMenuHandler
  IUnknown* getNamedObject(const CString& name) override;
  tresult appendContextMenu(IMenu* menu) override;
  // IController
  int32_t countParameters() const override;
  IParameter* getParameterAt(int32_t index) const override;
  IParameter* findParameter(const CString& name) const override;
  IUnknown* getObject(const CString& name, const UID& classUID) override;
  IParameter* findParameterByTag(int32_t tag) const override;
  // IViewFactory
  IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;
  // ICommandHandler
  bool checkCommandCategory(const CString& category) const override;
  bool interpretCommand(const CommandMsg& command) override;
  // Object
  bool getProperty(Variant& value, const CString& name) override;
  bool load(const Storage& storage) override;
  bool save(Storage& storage) const override;

 protected:
  /// The wrapped object's interface I (retained), or null.
  template <class I>
  ObjectReference<I> plugInAs() const {
    return ObjectReference<I>::adopt(queryInterfaceOf<I>(plugIn_.get()));
  }

 private:
  ObjectReference<IUnknown> plugIn_;
  UID plugInClass_{};
  IUnknown* callContext_ = nullptr;  // lent, during a call into the wrapped object
};
