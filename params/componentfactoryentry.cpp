/*
 * Makes the object with create_ when it is set, else with factory_, which receives neither name
 * nor context, else answers null.
 */
#include "params/componentfactoryentry.h"

Object* ComponentFactoryEntry::create(const CString& name, IUnknown* context) const {
  if (create_) return create_(name, context, 0);
  return factory_ ? factory_() : nullptr;
}
