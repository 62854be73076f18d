#include "simulator/core/attributes/attributequeue.h"

#include "simulator/core/attributes/attributevalue.h"

namespace Core::Portable {

AttributeQueue::AttributeQueue() noexcept : items(20) {}

AttributeQueue::~AttributeQueue() { removeAll(); }

bool AttributeQueue::append(AttributeValue* value) noexcept {
  if (!value) return false;
  // Grown by doubling, as Attributes is: a fixed step would make long
  // arrays cost time quadratic in their length.
  // A growth that fails leaves add() to grow by its own step, or to fail.
  if (items.count() == items.getCapacity() && items.count() > 0) (void)items.setCapacity(items.count() * 2);
  return items.add(value);
}

int AttributeQueue::count() const noexcept { return items.count(); }

AttributeValue* AttributeQueue::at(int index) const noexcept {
  if (index < 0 || index >= items.count()) return nullptr;
  return items[index];
}

void AttributeQueue::removeAll() noexcept {
  for (int i = 0; i < items.count(); ++i) delete items[i];
  items.removeAll();
}

}  // namespace Core::Portable
