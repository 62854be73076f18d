#pragma once
// An ObjectList under its own class name.

#include "core/containers/objectlist.h"

class ObjectStack : public ObjectList {
  DECLARE_CLASS(ObjectStack, ObjectList)
 public:
  ObjectStack() = default;
  ObjectStack(const ObjectStack& other) = default;
};
