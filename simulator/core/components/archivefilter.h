#pragma once

#include "simulator/core/components/itypedobject.h"

namespace Core::Portable {

// Chooses what a store, restore or reset of a component tree touches. Each
// question gets the kind of object (typeId("Para") or typeId("Comp")), its
// name and the object itself (lent, as its own class: a Parameter* or a
// Component*).
class ArchiveFilter {
 public:
  virtual ~ArchiveFilter() = default;
  // For restore and reset: true to include the object.
  virtual bool acceptRestore(TypeId type, const char* name, void* object) = 0;
  // For store: true to include the object.
  virtual bool acceptStore(TypeId type, const char* name, void* object) = 0;
};

}  // namespace Core::Portable
