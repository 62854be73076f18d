#pragma once
// The one owning handle of a counted object: holds one reference.
//
// Copying retains, assigning releases the old reference and retains the new
// one, reset() releases (when set) and clears, detach() hands the reference
// over without releasing it, destruction releases. (The holder has no
// release(): ref.release() and ref->release() would differ by one character,
// and the second is the object's own count.)
//   ObjectReference<Parameter> p(param);              // shares: retains param
//   auto q = ObjectReference<Object>::adopt(clone);   // adopts the creator's reference
//   auto r = makeObject<Attributes>();                // new Attributes, held once
//   Object* lent = r.get();                           // lent: never released by its holder
//
// Factories and look-ups that hand out a new reference answer an
// ObjectReference; the interfaces of the outside libraries keep raw pointers,
// so their results are adopted at the call site. It lives beside IUnknown so
// that every layer holds counted objects the same way; the framework reaches
// it as core/object/objectreference.h.

#include <concepts>
#include <cstddef>
#include <utility>

#include "platform/text/iunknown.h"

/// U* converts to To*: U is To or derives from it.
template <class U, class To>
concept PointerConvertibleTo = std::convertible_to<U*, To*>;

template <class T = IUnknown>
class ObjectReference {
 public:
  ObjectReference() = default;
  ObjectReference(std::nullptr_t) {}
  /// Shares object: retains it (null allowed).
  explicit ObjectReference(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  ObjectReference(const ObjectReference& other) : ObjectReference(other.object_) {}
  ObjectReference(ObjectReference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  /// Shares the object of a holder of a derived class.
  template <PointerConvertibleTo<T> U>
  ObjectReference(const ObjectReference<U>& other) : ObjectReference(static_cast<T*>(other.get())) {}
  /// Takes over the reference of a holder of a derived class.
  template <PointerConvertibleTo<T> U>
  ObjectReference(ObjectReference<U>&& other) noexcept : object_(other.detach()) {}
  ~ObjectReference() { reset(); }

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
  ObjectReference& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  /// A holder that takes over the caller's reference to object (no retain;
  /// null allowed).
  [[nodiscard]] static ObjectReference adopt(T* object) {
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
  void reset() {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  /// Gives up the reference to the caller without releasing it; the holder is
  /// cleared.
  T* detach() { return std::exchange(object_, nullptr); }

  /// The object, lent; may be null.
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const ObjectReference& r, std::nullptr_t) { return r.object_ == nullptr; }
  template <class U>
  friend bool operator==(const ObjectReference& r, const ObjectReference<U>& other) {
    return r.object_ == other.get();
  }
  /// Whether r holds object (identity).
  template <class U>
  friend bool operator==(const ObjectReference& r, const U* object) {
    return r.object_ == object;
  }

 private:
  T* object_ = nullptr;
};

/// A holder that takes over the caller's reference to object (no retain).
template <class T>
[[nodiscard]] ObjectReference<T> adoptReference(T* object) {
  return ObjectReference<T>::adopt(object);
}

/// A new T made from args, held by the one reference its creator holds.
template <class T, class... Args>
[[nodiscard]] ObjectReference<T> makeObject(Args&&... args) {
  return ObjectReference<T>::adopt(new T(std::forward<Args>(args)...));
}

/// The reference r held, as a T (a static cast: r must hold a T, or null);
/// r is left empty.
template <class T, class U>
[[nodiscard]] ObjectReference<T> staticReferenceCast(ObjectReference<U>&& r) {
  return ObjectReference<T>::adopt(static_cast<T*>(r.detach()));
}

/// Asks u for interface I: a holder of the retained interface, or empty (also
/// for null u).
template <class I>
[[nodiscard]] ObjectReference<I> queryReference(IUnknown* u) {
  return ObjectReference<I>::adopt(queryInterfaceOf<I>(u));
}
