/*
 * Adds the class records of the attribute lists, nodes and object containers to a registry in one
 * call.
 */
#include "core/containerclasses.h"

#include "core/attribute.h"
#include "core/attributequeue.h"
#include "core/attributes.h"
#include "core/classregistry.h"
#include "core/objectarray.h"
#include "core/objecthashtable.h"
#include "core/objectlist.h"
#include "core/objectnode.h"
#include "core/objectstack.h"
#include "core/persistentattributes.h"

// The registry is the caller's; nothing is kept here. A container class without a line in this
// list is not registered by this call.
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
