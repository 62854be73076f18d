#pragma once
// What a platform test creates, held until the test ends. The platform tests
// sit below core/ and cannot reach the application's ObjectReference, so they
// hold through std::unique_ptr with a deleter that gives the creation
// reference back.
//
//   Held<IString> s(CreateString(u"text"));  // released when s goes

#include <memory>

// Any counted type: the helpers below every library name no library.
struct ReleaseReference {
  template <class T>
  void operator()(T* object) const {
    object->release();
  }
};

template <class T>
using Held = std::unique_ptr<T, ReleaseReference>;
