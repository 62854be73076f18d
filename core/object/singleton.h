#pragma once
// Lazily created singletons kept by the class registry.
//
//   class Foo : public Object, public Singleton<Foo> { ... };
//   Foo::instance()  // created on first use, handed to addSingleton
//
// The registry releases the object (at terminate() or process exit); the
// embedded singleton part then clears the instance pointer, so a later
// instance() call makes a new object.

#include "core/object/classregistry.h"
#include "core/object/objectreference.h"

template <class T>
class Singleton {
 public:
  /// The instance, lent; never null.
  static T& instance() {
    if (!instance_) {
      instance_ = new T;
      ClassRegistry::instance().addSingleton(adoptReference(instance_->asUnknown()));
    }
    return *instance_;
  }
  /// The instance when one exists, else null (lent).
  static T* peekInstance() { return instance_; }

 protected:
  Singleton() = default;
  ~Singleton() {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};
