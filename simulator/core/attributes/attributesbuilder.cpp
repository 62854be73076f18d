/*
 * Rebuilds an attribute tree from a stream of begin, end and value events. A stack holds the open
 * containers, and current points at its top entry, or is null while none is open. Value events and
 * nested begin events go through newElement, which appends to the container that current
 * describes. A begin event then pushes the new container and an end event pops one without looking
 * at its kind, so events must arrive properly nested.
 */
#include "simulator/core/attributes/attributesbuilder.h"

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributeallocator.h"
#include "simulator/core/attributes/pooledattributes.h"

namespace Core::Portable {

AttributesBuilder::AttributesBuilder(Attributes& target) noexcept : target(target), stack(5) {}

AttributesBuilder::~AttributesBuilder() { stack.removeAll(); }

// The container is stored as void*, so the caller must pass exactly an Attributes* for an object
// or an AttributeQueue* for an array; newElement casts it back according to isObject.
bool AttributesBuilder::push(bool isObject, void* container) {
  if (!stack.add(State{isObject, container})) return false;
  // Taken afresh after add, because growing the stack may move its entries and leave the old
  // pointer dangling.
  current = &stack[stack.count() - 1];
  return true;
}

void AttributesBuilder::pop() {
  if (stack.count() == 0) return;
  stack.removeLast();
  current = stack.count() > 0 ? &stack[stack.count() - 1] : nullptr;
}

// A new element appended to the current container: a named attribute in an
// object, an unnamed value in an array. Null when memory is short.
AttributeValue* AttributesBuilder::newElement(const char* name, int flags) {
  if (!current) return nullptr;
  if (current->isObject) {
    Attributes* list = static_cast<Attributes*>(current->container);
    Attribute* attribute = list->getAllocator()->createAttribute(name, flags & kConstantName);
    if (!attribute) return nullptr;
    // The list takes ownership only on success, so a refused attribute goes back to the allocator
    // that made it.
    if (!list->append(attribute)) {
      list->getAllocator()->releaseAttribute(attribute);
      return nullptr;
    }
    return attribute;
  }
  AttributeQueue* queue = static_cast<AttributeQueue*>(current->container);
  AttributeValue* value = PooledAttributes::newValue();
  if (!value) return nullptr;
  if (!queue->append(value)) {
    delete value;
    return nullptr;
  }
  return value;
}

bool AttributesBuilder::beginObject(const char* name, int flags) {
  if (!current) return push(true, &target);
  AttributeValue* element = newElement(name, flags);
  if (!element) return false;
  // Nested lists use the target's allocator (an object inside an array),
  // or the enclosing list's (which came from the target's as well).
  AttributeAllocator* allocator =
      current->isObject ? static_cast<Attributes*>(current->container)->getAllocator() : target.getAllocator();
  Attributes* list = element->setAttributes(allocator);
  return list && push(true, list);
}

bool AttributesBuilder::beginArray(const char* name, int flags) {
  AttributeValue* element = nullptr;
  if (!current) {
    // A top-level array becomes one attribute of the target.
    Attribute* attribute = target.getAllocator()->createAttribute(name, 0);
    if (!attribute) return false;
    if (!target.append(attribute)) {
      target.getAllocator()->releaseAttribute(attribute);
      return false;
    }
    element = attribute;
  } else {
    element = newElement(name, flags);
  }
  if (!element) return false;
  AttributeQueue* queue = element->setQueue();
  return queue && push(false, queue);
}

bool AttributesBuilder::endObject(const char*, int) {
  pop();
  return true;
}

bool AttributesBuilder::endArray(const char*, int) {
  pop();
  return true;
}

bool AttributesBuilder::stringValue(const char* name, const char* text, int flags) {
  if (!current) return true;
  // Text flagged as constant is kept by pointer only inside an object; array elements get a copy
  // whatever the flags say.
  const bool constant = current->isObject && (flags & kConstantText);
  AttributeValue* element = newElement(name, flags);
  return element && element->setString(text, constant);
}

bool AttributesBuilder::boolValue(const char* name, bool value, int flags) {
  if (!current) return true;
  AttributeValue* element = newElement(name, flags);
  if (!element) return false;
  // The tree has no boolean kind, so emit later sends this value as an intValue event.
  element->setInt64(value ? 1 : 0);
  return true;
}

bool AttributesBuilder::doubleValue(const char* name, double value, int flags) {
  if (!current) return true;
  AttributeValue* element = newElement(name, flags);
  if (!element) return false;
  element->setDouble(value);
  return true;
}

bool AttributesBuilder::intValue(const char* name, int64_t value, int flags) {
  if (!current) return true;
  AttributeValue* element = newElement(name, flags);
  if (!element) return false;
  element->setInt64(value);
  return true;
}

// Because nothing is appended, an array of 1, null, 3 is rebuilt with two elements, 1 and 3.
bool AttributesBuilder::nullValue(const char*, int) { return true; }

}  // namespace Core::Portable
