#include "core/containers/containerclasses.h"

#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/attributes/persistentattributes.h"
#include "core/containers/objectarray.h"
#include "core/containers/objecthashtable.h"
#include "core/containers/objectlist.h"
#include "core/containers/objectstack.h"
#include "core/object/classregistry.h"
#include "core/object/objectnode.h"

void ContainerClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(AttributeQueue::kClassInfo);
  registry.registerClass(Attribute::kClassInfo);
  registry.registerClass(Attributes::kClassInfo);
  registry.registerClass(PersistentAttributes::kClassInfo);
  registry.registerClass(ObjectNode::kClassInfo);
  registry.registerClass(ObjectArray::kClassInfo);
  registry.registerClass(ObjectStack::kClassInfo);
  registry.registerClass(ObjectList::kClassInfo);
  registry.registerClass(ObjectHashTable::kClassInfo);
}
