/*
 * Supplies the class record; all behaviour comes from ObjectList.
 */
#include "core/containers/objectstack.h"

DEFINE_CLASS(ObjectStack, ObjectList, "ObjectStack");
