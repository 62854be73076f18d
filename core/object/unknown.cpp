/*
 * Counts references atomically and destroys the object with the last one.
 */
#include "core/object/unknown.h"

tresult Unknown::queryInterface(const UID& iid, void** out) {
  return provideInterface<IUnknown>(this, iid, out) ? kResultOk : noInterface(out);
}

int32_t Unknown::retain() { return count_.fetch_add(1) + 1; }

int32_t Unknown::release() {
  int32_t before = count_.fetch_sub(1);
  if (before != 1) return before - 1;
  count_.store(kDyingCount);
  // Set before the delete, so isDying() already answers true in the first destructor.
  dying_.store(true, std::memory_order_release);
  delete this;
  return 0;
}
