#pragma once

#include "core/object/objectreference.h"
#include "remote/components/remotecomponent.h"
#include "remote/model/componentmodel.h"

/// The root of a subtree built from a component-model template for a class
/// id a device announced (ComponentModelRegistry). It keeps the document
/// its template came from and a list of scripting properties that anyone
/// may set. Made only by the registry (no create function).
class RemoteRootComponent : public RemoteComponent {
  DECLARE_CLASS_ABSTRACT(RemoteRootComponent, RemoteComponent)
 public:
  explicit RemoteRootComponent(const String& name = String());
  /// Shares the document and copies the properties; the override is not
  /// copied.
  RemoteRootComponent(const RemoteRootComponent& other);
  Object* clone() const override { return new RemoteRootComponent(*this); }

  /// The document (lent), or null.
  ComponentModel* getDocument() const { return document_.get(); }
  /// Keeps document (retained; null drops it).
  void setDocument(ComponentModel* document) { document_.assign(document); }
  /// A parameter controller (lent: it must outlive this root or be cleared)
  /// that replaces the remote root this component would otherwise have.
  void setRemoteRootOverride(IParameterController* root) { override_ = root; }

  /// The override when set, else the parent's remote root when the parent is
  /// a RemoteComponent, else null.
  IParameterController* getRemoteRoot() const override;
  /// The UniversalComponent properties first, then a property set here.
  bool getProperty(Variant& value, const CString& name) override;
  /// Stores value under name and signals "propertyChanged"; always true.
  bool setProperty(const CString& name, const Variant& value) override;
  /// The named view of the application theme (the theme's view factory,
  /// with this component as its data), or null when the theme makes none.
  IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

 private:
  ObjectReference<ComponentModel> document_;
  IParameterController* override_ = nullptr;
  Attributes properties_;
};
