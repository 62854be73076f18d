#pragma once
// The memory layout of a Variant, as the text library reads and writes it.
//
// The application core's Variant class wraps exactly this layout; the text
// library (which sits below the core) parses texts into it and formats from it
// without knowing the class.

#include <cstddef>
#include <cstdint>
#include <limits>

class IString;
class IUnknown;

struct VariantValue {
  /// Kinds (bits 0-3 of the type word).
  enum Kind : uint16_t { kEmpty = 0, kInt = 1, kFloat = 2, kString = 3, kObject = 4 };
  static constexpr uint16_t kKindMask = 0x000F;
  /// The value holds one reference to its text or object.
  static constexpr uint16_t kOwned = 0x0010;
  static constexpr uint16_t kTagMask = 0xFF00;

  uint16_t type = kEmpty;
  uint16_t reserved[3] = {0, 0, 0};
  union {
    int64_t intValue;
    double floatValue;
    IString* text;     ///< kind kString; null counts as the empty text
    IUnknown* object;  ///< kind kObject; may be null
  };

  VariantValue() : intValue(0) {}

  /// An unsigned number as a reader of text keeps it: an integer while it
  /// fits 63 bits, beyond that the nearest float.
  static VariantValue ofUnsigned(uint64_t u) {
    VariantValue v;
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      v.type = kInt;
      v.intValue = static_cast<int64_t>(u);
    } else {
      v.type = kFloat;
      v.floatValue = static_cast<double>(u);
    }
    return v;
  }

  Kind kind() const { return static_cast<Kind>(type & kKindMask); }
  bool owned() const { return (type & kOwned) != 0; }
};

static_assert(sizeof(VariantValue) == 16, "a variant is 16 bytes");
static_assert(offsetof(VariantValue, intValue) == 8, "the value lies at offset 8");

/// Releases an owned text or object and makes v empty (value 0, tag kept off).
void VariantValueClear(VariantValue& v);
