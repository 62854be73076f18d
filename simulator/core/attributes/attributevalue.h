#pragma once
// One typed value of the simulator's attribute trees.

#include <cstdint>

namespace Core {
class AttributeHandler;
}

namespace Core::Portable {

class Attributes;
class AttributeQueue;
class AttributeAllocator;

/// A typed value: null, 64-bit integer (booleans as 0 and 1), double, 8-bit
/// string, array (`AttributeQueue`) or object (`Attributes`). The value owns
/// its text (unless set as a constant), its queue and its nested list, and
/// frees them when it is cleared, overwritten or deleted.
///
/// Not copyable. Not synchronised: one thread at a time.
class AttributeValue {
 public:
  enum Kind { kNull = 0, kInt = 1, kDouble = 2, kString = 3, kArray = 4, kObject = 5 };

  /// Bits of the type word.
  static constexpr uint16_t kKindMask = 0x7F;
  static constexpr uint16_t kCallerText = 0x80;   ///< string text belongs to the caller, never freed
  static constexpr uint16_t kKeepMask = 0x300;    ///< bits 0x100 and 0x200 survive `clear`
  static constexpr uint16_t kPooledText = 0x400;  ///< string text is a "SmallStringPool" buffer

  AttributeValue() noexcept = default;
  virtual ~AttributeValue();
  AttributeValue(const AttributeValue&) = delete;
  AttributeValue& operator=(const AttributeValue&) = delete;

  /// The kind (low seven bits of the type word) and the whole type word.
  int getKind() const noexcept { return type & kKindMask; }
  uint16_t getType() const noexcept { return type; }

  /// Frees what the value owns; the kind becomes null (bits 0x100 and
  /// 0x200 of the type word are kept).
  void clear() noexcept;

  void setInt64(int64_t value) noexcept;
  void setDouble(double value) noexcept;

  /// Stores a string. With `constant` the caller's pointer is kept (it must
  /// outlive the value); otherwise the text is copied: an empty or null text
  /// stores no text at all, up to 31 characters go into a small pooled
  /// buffer when one is free, longer ones to the heap. When memory is short
  /// the value is left null and the answer is false.
  [[nodiscard]] bool setString(const char* text, bool constant = false) noexcept;

  /// Makes the value an empty nested list that uses `allocator` (null: the
  /// default allocator) and lends it; the value owns it. Null when memory is
  /// short (the value is then null).
  [[nodiscard]] Attributes* setAttributes(AttributeAllocator* allocator = nullptr) noexcept;

  /// Makes the value an empty queue and lends it; null when memory is short.
  [[nodiscard]] AttributeQueue* setQueue() noexcept;

  /// Integer: the integer; double: truncated toward zero (saturated at the
  /// int64 limits, 0 for NaN); anything else 0.
  int64_t getInt64() const noexcept;
  /// Double: the double; integer: converted; anything else 0.0.
  double getDouble() const noexcept;
  /// String: the text (null for the empty string); anything else null. Lent.
  const char* getString() const noexcept;
  /// Object: the nested list (lent); anything else null.
  Attributes* getAttributes() const noexcept;
  /// Array: the queue (lent); anything else null.
  AttributeQueue* getQueue() const noexcept;

  /// Sends the value as events under `name` (flags 0). A kind-4 value
  /// without a queue or kind-5 without a list sends nothing. False when the
  /// handler refused an event.
  [[nodiscard]] bool emit(Core::AttributeHandler& handler, const char* name) const;

 protected:
  uint16_t type = kNull;
  union {
    int64_t i;
    double d;
    const char* text;
    AttributeQueue* queue;
    Attributes* list;
  } payload{0};
};

}  // namespace Core::Portable
