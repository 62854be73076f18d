#pragma once
// The 16-byte identifier of interfaces, classes and objects.
//
// Declared here, at the bottom of the library stack, because every interface
// of the text and system libraries is found by it. The text forms produce
// String and CString values, which belong to the application core; they are
// declared here and implemented by the core library (core/object/uid.cpp), so only
// code that links the core may call them. The text and system libraries never
// do.

#include <cstdint>
#include <cstring>

class String;
class CString;

struct UID {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  constexpr UID() = default;
  constexpr UID(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                uint8_t b5, uint8_t b6, uint8_t b7)
      : data1(d1), data2(d2), data3(d3), data4{b0, b1, b2, b3, b4, b5, b6, b7} {}

  /// True when all 16 bytes are equal.
  constexpr bool equals(const UID& other) const {
    if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (data4[i] != other.data4[i]) return false;
    return true;
  }
  constexpr bool operator==(const UID& other) const { return equals(other); }

  /// True when every byte is zero (the null UID).
  constexpr bool isNull() const { return equals(UID()); }

  // --- text forms (implemented by the core library) ---
  // Text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.

  /// Replaces out's text with the text form of this UID.
  void toCString(CString& out) const;
  /// Replaces out's text with the text form of this UID.
  void toString(String& out) const;
  /// Parses the text form (either letter case; the closing brace and anything
  /// after the last field are ignored). False for null, empty or malformed
  /// text; this UID is then left unchanged.
  bool fromCString(const char* text);
  /// As fromCString, for the "ASCI" conversion of text (at most 127 bytes).
  bool fromString(const String& text);
  /// A new random identifier from the system library, in text form.
  static String createString();
};
