#pragma once
// How framework objects travel in Variants: as their IObject interface.

#include "core/object/object.h"
#include "core/values/variant.h"

/// The IObject of object as the pointer an object Variant holds (null for null).
inline IUnknown* objectInterfaceOf(Object* object) { return object ? static_cast<IObject*>(object) : nullptr; }
inline IUnknown* objectInterfaceOf(const Object* object) { return objectInterfaceOf(const_cast<Object*>(object)); }

/// The framework object of an object value when it is a T (lent); null for
/// other values, other classes and objects of another module.
template <class T>
T* objectOf(const Variant& value) {
  return value.isObject() ? unknownCast<T>(value.asObject()) : nullptr;
}
