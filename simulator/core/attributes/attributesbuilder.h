#pragma once
// Turns handler events back into an attribute tree.

#include "base/containers/vector.h"
#include "simulator/core/attributes/attributehandler.h"

namespace Core::Portable {

class Attributes;

/// A `Core::AttributeHandler` that fills a target `Attributes` from the
/// events of a reader (or of another tree's `emit`).
///
/// - The first `beginObject` maps onto the target list itself; a top-level
///   array becomes one attribute of the target, named by the array's name.
/// - Elements are only ever appended: a repeated member name gives a second
///   attribute of that name.
/// - `boolValue` stores an integer 0 or 1; `nullValue` stores nothing.
/// - Value events that arrive outside every container are ignored.
///
/// The target is borrowed and must outlive the builder; the caller empties
/// it first when it wants a fresh tree. Events answer false only when
/// memory is short (the element is then not added).
class AttributesBuilder : public Core::AttributeHandler {
 public:
  explicit AttributesBuilder(Attributes& target) noexcept;
  ~AttributesBuilder();
  AttributesBuilder(const AttributesBuilder&) = delete;
  AttributesBuilder& operator=(const AttributesBuilder&) = delete;

  bool beginObject(const char* name, int flags) override;
  bool endObject(const char* name, int flags) override;
  bool beginArray(const char* name, int flags) override;
  bool endArray(const char* name, int flags) override;
  bool stringValue(const char* name, const char* text, int flags) override;
  bool boolValue(const char* name, bool value, int flags) override;
  bool doubleValue(const char* name, double value, int flags) override;
  bool intValue(const char* name, int64_t value, int flags) override;
  bool nullValue(const char* name, int flags) override;

  /// One open container: an `Attributes` when isObject, else an `AttributeQueue`.
  struct State {
    bool isObject;
    void* container;
  };

 private:
  class AttributeValue* newElement(const char* name, int flags);
  bool push(bool isObject, void* container);
  void pop();

  Attributes& target;
  Core::Vector<State> stack;
  State* current = nullptr;
};

}  // namespace Core::Portable
