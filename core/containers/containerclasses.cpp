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

// Registered by name because an element or a script names them: "Attribute"
// is the record element of every PersistentAttributes document
// (configuration elements, package metadata); the lists, queues, nodes and
// containers are what scripts create by class name. A document makes any of
// them only when its reader expects that class.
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
