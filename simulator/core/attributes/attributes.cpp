#include "simulator/core/attributes/attributes.h"

#include <cstring>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributeallocator.h"
#include "simulator/core/attributes/attributehandler.h"

namespace Core::Portable {

Attributes::Attributes(AttributeAllocator* allocator) noexcept
    : attributes(20), allocator(allocator ? allocator : &AttributeAllocator::getDefault()) {}

Attributes::~Attributes() { removeAll(); }

Attribute* Attributes::lookup(const char* name) const noexcept {
  if (!name) name = "";
  for (int i = 0; i < attributes.count(); ++i) {
    Attribute* attribute = attributes[i];
    if (std::strcmp(attribute->getName(), name) == 0) return attribute;
  }
  return nullptr;
}

Attribute* Attributes::getOrAdd(const char* name) noexcept {
  if (Attribute* found = lookup(name)) return found;
  Attribute* attribute = allocator->createAttribute(name, 0);
  if (!attribute) return nullptr;
  if (!append(attribute)) {
    allocator->releaseAttribute(attribute);
    return nullptr;
  }
  return attribute;
}

const char* Attributes::getString(const char* name) const noexcept {
  const Attribute* attribute = lookup(name);
  return attribute ? attribute->getString() : nullptr;
}

int64_t Attributes::getInt64(const char* name) const noexcept {
  const Attribute* attribute = lookup(name);
  return attribute ? attribute->getInt64() : 0;
}

int Attributes::count() const noexcept { return attributes.count(); }

Attribute* Attributes::at(int index) const noexcept {
  if (index < 0 || index >= attributes.count()) return nullptr;
  return attributes[index];
}

bool Attributes::append(Attribute* attribute) noexcept {
  if (!attribute) return false;
  // Grown by doubling beyond the first step: a fixed step copies the whole
  // list again every few items, which makes a long list read from a
  // message cost time quadratic in its length.
  // A growth that fails leaves add() to grow by its own step, or to fail.
  if (attributes.count() == attributes.getCapacity() && attributes.count() > 0)
    (void)attributes.setCapacity(attributes.count() * 2);
  return attributes.add(attribute);
}

void Attributes::removeAll() noexcept {
  for (int i = 0; i < attributes.count(); ++i) allocator->releaseAttribute(attributes[i]);
  attributes.removeAll();
}

bool Attributes::emit(Core::AttributeHandler& handler, const char* name, int flags) const {
  if (!handler.beginObject(name, flags)) return false;
  for (int i = 0; i < attributes.count(); ++i) {
    const Attribute* attribute = attributes[i];
    if (!attribute->emit(handler, attribute->getName())) return false;
  }
  return handler.endObject(name, flags);
}

}  // namespace Core::Portable
