#pragma once
// A named value of the simulator's attribute trees.

#include "simulator/core/attributes/attributevalue.h"

namespace Core::Portable {

/// An `AttributeValue` with a name. The name is either copied inline (at
/// most 31 characters, longer names are cut) or, with `kConstantName`,
/// borrowed from the caller, who keeps it alive as long as the attribute.
/// `getName` always answers valid text (the empty text for a missing name).
///
/// Create attributes through an `AttributeAllocator` so that they are
/// released the way they were made.
class Attribute : public AttributeValue {
 public:
  enum Flags { kConstantName = 1 };
  static constexpr int kMaxNameLength = 31;

  Attribute(const char* name, int flags) noexcept;
  ~Attribute() override;

  const char* getName() const noexcept { return byReference ? nameRef : inlineName; }

 private:
  union {
    char inlineName[kMaxNameLength + 1];
    const char* nameRef;
  };
  bool byReference;
};

}  // namespace Core::Portable
