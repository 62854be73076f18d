#pragma once
// The counting and identity every object with a single interface shares:
// derive from UnknownImplementation<IMyInterface> and implement only the
// interface's own operations.
//
//   class Tokenizer final : public UnknownImplementation<IStringTokenizer> {
//     ...
//    private:
//     ~Tokenizer() override = default;  // objects die through release()
//   };
//
// Objects that answer more than one interface, or count differently (immortal
// objects, work done on the last release), implement IUnknown themselves.

#include <atomic>
#include <cstdint>

#include "platform/text/iunknown.h"

template <class Interface>
class UnknownImplementation : public Interface {
 public:
  UnknownImplementation(const UnknownImplementation&) = delete;
  UnknownImplementation& operator=(const UnknownImplementation&) = delete;

  /// Answers Interface::iid and IUnknown::iid: sets *out to this object as an
  /// Interface*, retains it and answers kResultOk. Any other iid: sets *out to
  /// null and answers kNoInterface.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<Interface>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  /// Adds one reference (safe from any thread); answers the new count.
  int32_t retain() override { return ++count_; }
  /// Drops one reference (safe from any thread) and deletes the object when
  /// it was the last; answers the new count (0: the object is gone).
  int32_t release() override {
    int32_t n = --count_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  /// The creator holds the first reference: the count starts at 1.
  UnknownImplementation() = default;
  /// Objects end through release(), never by a delete from outside.
  virtual ~UnknownImplementation() = default;

 private:
  std::atomic<int32_t> count_{1};
};
