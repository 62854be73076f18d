#pragma once
// The allocator every attribute list uses unless given another.

#include "simulator/core/attributes/attributeallocator.h"

namespace Core::Portable {

/// Creates attributes from the pool "Attribute2" (an `Attribute2`), or on the
/// heap (a plain `Attribute`) when the pool is empty; releases them through
/// their virtual destructor, which sends each back where it came from.
/// Stateless and safe from any thread. Reach it through
/// `AttributeAllocator::getDefault`.
class DefaultAllocator : public AttributeAllocator {
 public:
  Attribute* createAttribute(const char* name, int flags) override;
  void releaseAttribute(Attribute* attribute) override;
};

}  // namespace Core::Portable
