#pragma once
// Lazily created singletons, the one way this program writes them.
//
//   class Foo : public Object, public Singleton<Foo> { ... };
//   Foo::instance()  // created on first use, kept by the class registry
//
//   class Bar : public Component, public Singleton<Bar, RootHeld> { ... };
//   Bar::instance()  // created on first use, a child of the runtime root
//
// The holder takes over the creation reference. When it lets the object go
// (the registry at terminate() or process exit, the root when it is torn
// down) the embedded singleton part clears the instance pointer, so a later
// instance() call makes a new object.
//
// A holder that refuses the new object (only when it cannot grow) leaves
// the program without a part it leans on everywhere: the object is released
// (nothing leaks), the refusal is written to stderr and the process ends.
// instance() therefore never answers null.

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/object/classregistry.h"
#include "core/object/objectreference.h"

/// The default holder: the class registry keeps the singleton.
struct RegistryHeld {
  /// Takes over made's creation reference; true.
  template <class T>
  static bool hold(T* made) {
    ClassRegistry::instance().addSingleton(adoptReference(made->asUnknown()));
    return true;
  }
};

/// Ends the process after a holder refused a singleton (see above).
[[noreturn]] inline void singletonRefused(const char* className) {
  std::fprintf(stderr, "The singleton %s could not be held; the program cannot go on.\n", className);
  std::fflush(stderr);
  std::abort();
}

/// Holder: a class with a static bool hold(T* made) that takes over made's
/// creation reference when it answers true, and leaves it with the caller
/// when it answers false.
template <class T, class Holder = RegistryHeld>
class Singleton {
 public:
  /// The instance, lent; never null. Made with new T on first use and
  /// handed to Holder; a refusal ends the process (see above).
  static T* instance() {
    if (!instance_) {
      T* made = new T;
      if (!Holder::hold(made)) {
        made->release();  // the creation reference was never handed over
        singletonRefused(T::kClassInfo.getName());
      }
      instance_ = made;
    }
    return instance_;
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
