/*
 * Defines the class information of ObjectStack, with ObjectList as its base.
 */
#include "core/objectstack.h"

DEFINE_CLASS(ObjectStack, ObjectList, "ObjectStack", nullptr);
