#include "core/attributes/attributequeue.h"

#include "core/attributes/iattributelist.h"
#include "core/object/objectreference.h"

DEFINE_CLASS(AttributeQueue, ObjectArray, "AttributeQueue", .nameSpace = "System",
             .classUID = UID(0xA0303ADD, 0x0E4F, 0x4557, 0x8C, 0xA4, 0xAE, 0x3E, 0xCC, 0x42, 0xC4, 0x93));

AttributeQueue::AttributeQueue() { owns_ |= kOwnsElements; }

tresult AttributeQueue::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttributeQueue>(this, iid, out) ? kResultOk : ObjectArray::queryInterface(iid, out);
}

bool AttributeQueue::appendValue(const Variant& value, int32_t flags) {
  auto made = makeObject<Attribute>();
  made->setValue(value, flags & ~IAttributeList::kAdopt);
  if (!add(made.get())) return false;
  Attribute* entry = made.detach();  // the queue's reference now
  // Adopting only once the entry is stored keeps the caller's reference
  // with the caller when the queue cannot grow.
  if (flags & IAttributeList::kAdopt) entry->setValue(entry->getValue(), IAttributeList::kAdopt);
  return true;
}
