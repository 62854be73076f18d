/*
 * Ends the chain of cast calls: ids no subclass accepted give null.
 */
#include "simulator/core/components/typedobject.h"

namespace Core::Portable {

void* TypedObject::cast(TypeId) { return nullptr; }

}  // namespace Core::Portable
