#pragma once

namespace Core::Portable {

// A collection that a component owns beside its children; the component
// deletes it with itself. Subclasses decide what it holds.
class ComponentArray {
 public:
  virtual ~ComponentArray() = default;
};

}  // namespace Core::Portable
