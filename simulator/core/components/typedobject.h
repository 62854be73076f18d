#pragma once

#include "simulator/core/components/itypedobject.h"

namespace Core::Portable {

// Base of the library's typed objects: polymorphic, deleted through a
// virtual destructor, and of no type of its own (its cast accepts nothing).
class TypedObject : public ITypedObject {
 public:
  virtual ~TypedObject() = default;

  // Accepts no type id: always null. Subclasses answer their own ids and
  // pass the rest to their base.
  void* cast(TypeId type) override;
};

}  // namespace Core::Portable
