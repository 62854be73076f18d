/*
 * Replaces the held object, retaining the new one; null empties it.
 */
#include "params/parameters/objectholder.h"

void ObjectHolder::setObject(IUnknown* object) { object_.assign(object); }
