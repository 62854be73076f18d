#pragma once
// The counted base interface of every framework object and the result codes
// that interface operations answer.
//
// Counting protocol: whoever creates or clones an object holds one reference;
// getters lend; an operation that keeps an argument retains it itself.

#include <cstdint>

#include "platform/text/uid.h"

using tresult = int32_t;

constexpr tresult kResultOk = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);

class IUnknown {
 public:
  /// The standard identity interface {00000000-0000-0000-C000-000000000046}.
  static constexpr UID iid{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

  /// Looks up the interface iid. On success sets *out to it (retained unless the
  /// interface says otherwise) and answers kResultOk; otherwise sets *out to
  /// null and answers kNoInterface.
  virtual tresult queryInterface(const UID& iid, void** out) = 0;
  /// Adds one reference; answers the new count.
  virtual int32_t retain() = 0;
  /// Drops one reference, destroying the object at zero; answers the new count.
  virtual int32_t release() = 0;

 protected:
  ~IUnknown() = default;
};

// --- queryInterface, written once -------------------------------------------
//
// An implementation answers its own interfaces in order, then asks its base:
//   tresult Foo::queryInterface(const UID& iid, void** out) {
//     return provideInterface<IFoo>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
//   }

/// One interface of a queryInterface: when iid is I::iid or one of aliases
/// (further ids answered with the same pointer), sets *out to object seen as an
/// I, retains object and answers true. Otherwise answers false; *out is left.
template <class I, class T, class... Ids>
[[nodiscard]] bool provideInterface(T* object, const UID& iid, void** out, const Ids&... aliases) {
  if (!((iid == I::iid) || ... || (iid == aliases))) return false;
  object->retain();
  *out = static_cast<I*>(object);
  return true;
}

/// As provideInterface, without the retain: for objects that are not counted
/// (they live as long as the program) and for interfaces that are lent.
template <class I, class T, class... Ids>
[[nodiscard]] bool lendInterface(T* object, const UID& iid, void** out, const Ids&... aliases) {
  if (!((iid == I::iid) || ... || (iid == aliases))) return false;
  *out = static_cast<I*>(object);
  return true;
}

/// The end of a queryInterface that found nothing: sets *out to null and
/// answers kNoInterface.
inline tresult noInterface(void** out) {
  *out = nullptr;
  return kNoInterface;
}

/// Asks u for interface I. Answers a retained pointer or null (also for null u).
template <class I>
[[nodiscard]] I* queryInterfaceOf(IUnknown* u) {
  if (!u) return nullptr;
  void* out = nullptr;
  if (u->queryInterface(I::iid, &out) != kResultOk) return nullptr;
  return static_cast<I*>(out);
}

/// Retains p when not null; answers p.
template <class T>
T* retainOf(T* p) {
  if (p) p->retain();
  return p;
}

/// Releases p when not null and sets it to null.
template <class T>
void releaseAndClear(T*& p) {
  if (p) {
    T* old = p;
    p = nullptr;
    old->release();
  }
}
