#pragma once
// The minimal counted base: a reference count that starts at 1, changes
// atomically, and destroys the object when it reaches zero.

#include <atomic>
#include <cstdint>

#include "platform/text/iunknown.h"

class Unknown : public IUnknown {
 public:
  /// Count 1: the creator holds the first reference.
  Unknown() = default;
  /// A copy is a new object: its count starts at 1.
  Unknown(const Unknown&) : IUnknown() {}
  Unknown& operator=(const Unknown&) { return *this; }
  virtual ~Unknown() = default;

  /// Answers IUnknown only (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  /// Atomic +1; answers the new count.
  int32_t retain() override;
  /// Atomic -1. When the count was 1 it is set to kDyingCount and the object
  /// is deleted; answers 0. The count stays at kDyingCount while the
  /// destructor runs, so retain/release pairs made by the dying object's own
  /// clean-up never reach zero a second time.
  int32_t release() override;

  /// The count of an object whose destructor is running.
  static constexpr int32_t kDyingCount = 0x7FFF;

  /// The current count (for tests and diagnostics).
  int32_t getRetainCount() const { return count_.load(); }

  /// True from the last release on, while the destructors run. The count
  /// cannot tell: kDyingCount is also the count of an object held that many
  /// times.
  bool isDying() const { return dying_.load(std::memory_order_acquire); }

 private:
  std::atomic<int32_t> count_{1};
  std::atomic<bool> dying_{false};  // fits beside the count: no object grows
};

/// In a subclass that adds interfaces of its own: the counting operations of
/// those interfaces forward to the object's.
#define DELEGATE_REFCOUNT(BaseClass)                        \
  int32_t retain() override { return BaseClass::retain(); } \
  int32_t release() override { return BaseClass::release(); }
