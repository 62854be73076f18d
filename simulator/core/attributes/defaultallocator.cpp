#include "simulator/core/attributes/defaultallocator.h"

#include <new>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/pooledattributes.h"

namespace Core::Portable {

Attribute* DefaultAllocator::createAttribute(const char* name, int flags) {
  return PooledAttributes::newAttribute(name, flags);
}

void DefaultAllocator::releaseAttribute(Attribute* attribute) { delete attribute; }

AttributeAllocator& AttributeAllocator::getDefault() noexcept {
  // Deliberately never destroyed: static trees may release attributes
  // after the end of main, whatever the order of static destruction.
  static DefaultAllocator* const allocator = new DefaultAllocator;
  return *allocator;
}

}  // namespace Core::Portable
