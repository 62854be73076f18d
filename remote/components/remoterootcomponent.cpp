/*
 * Keeps free-form properties beside those of the base class and builds views through the theme's
 * view factory. Reads ask the base first, while writes go straight to the local list.
 */
#include "remote/components/remoterootcomponent.h"

#include "core/values/variant.h"
#include "params/components/iviewfactory.h"

DEFINE_CLASS_ABSTRACT(RemoteRootComponent, RemoteComponent, "RemoteRootComponent");

RemoteRootComponent::RemoteRootComponent(const String& name) : RemoteComponent(name) {}

RemoteRootComponent::RemoteRootComponent(const RemoteRootComponent& other)
    : RemoteComponent(other), document_(other.document_), properties_(other.properties_) {}

IParameterController* RemoteRootComponent::getRemoteRoot() const {
  return override_ ? override_ : RemoteComponent::getRemoteRoot();
}

bool RemoteRootComponent::getProperty(Variant& value, const CString& name) {
  if (RemoteComponent::getProperty(value, name)) return true;
  return properties_.getAttribute(value, name);
}

bool RemoteRootComponent::setProperty(const CString& name, const Variant& value) {
  // A name the base class answers is stored here too, but getProperty keeps returning the base's
  // value for it.
  properties_.setAttribute(name, value, IAttributeList::kShare);
  signalPropertyChanged(name);
  return true;
}

IUnknown* RemoteRootComponent::createView(const CString& name, const Variant&, const Rect& bounds) {
  // No model of this system names a theme of its own, so the views come
  // from the application's theme.
  auto factory = ObjectReference<IViewFactory>::adopt(queryInterfaceOf<IViewFactory>(getTheme()));
  // The adopted reference is released on every return path, so the factory is held only for this
  // call.
  if (!factory) return nullptr;
  Variant controller;
  controller.setObject(static_cast<IObject*>(this));
  return factory->createView(name, controller, bounds);
}
