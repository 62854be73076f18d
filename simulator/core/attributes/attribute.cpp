/*
 * Stores an attribute's name as a borrowed pointer or an inline copy; the two share a union, and
 * byReference tells which one is valid.
 */
#include "simulator/core/attributes/attribute.h"

namespace Core::Portable {

Attribute::Attribute(const char* name, int flags) noexcept : byReference((flags & kConstantName) != 0) {
  if (byReference) {
    nameRef = name ? name : "";
    return;
  }
  int n = 0;
  if (name)
    for (; n < kMaxNameLength && name[n]; ++n) inlineName[n] = name[n];
  inlineName[n] = 0;
}

Attribute::~Attribute() = default;

}  // namespace Core::Portable
