#pragma once
// A holder of one counted reference.
//
// Copying retains, assigning releases the old reference and retains the new
// one, release() releases (when set) and clears, destruction releases.
//   ObjectReference<Parameter> p(param);            // retains param
//   auto q = ObjectReference<Object>::adopt(clone); // takes over the creator's reference

#include <utility>

#include "platform/text/iunknown.h"

template <class T = IUnknown>
class ObjectReference {
 public:
  ObjectReference() = default;
  /// Retains object (null allowed).
  explicit ObjectReference(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  ObjectReference(const ObjectReference& other) : ObjectReference(other.object_) {}
  ObjectReference(ObjectReference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~ObjectReference() { release(); }

  ObjectReference& operator=(const ObjectReference& other) {
    assign(other.object_);
    return *this;
  }
  ObjectReference& operator=(ObjectReference&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
      if (old) old->release();
    }
    return *this;
  }

  /// A holder that takes over the caller's reference (no retain).
  static ObjectReference adopt(T* object) {
    ObjectReference r;
    r.object_ = object;
    return r;
  }

  /// Retains object, then releases the old reference.
  void assign(T* object) {
    if (object) object->retain();
    T* old = std::exchange(object_, object);
    if (old) old->release();
  }
  /// Releases the reference (when set) and clears the holder.
  void release() {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  /// Gives up the reference to the caller without releasing it.
  T* detach() { return std::exchange(object_, nullptr); }

  /// The object, lent; may be null.
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};
