#pragma once

#include <cstdint>

class String;

/// The code of a crossover filter: family | direction << 8 | slope << 16.
/// Families: 0 Butterworth, 1 Bessel, 2 Linkwitz-Riley; directions: 0
/// low-pass, 1 high-pass; slopes: 0 6 dB, 1 12 dB, 2 18 dB, 3 24 dB per
/// octave. A code such as 0x30002 is a 24 dB Linkwitz-Riley low-pass.
class XOverFilterCode {
 public:
  /// One row of a name table.
  struct NameValue {
    const char* name;
    int32_t value;
  };

  /// The family, direction and slope that text names (case-sensitive
  /// substrings, each table's matching values ORed: a text naming two
  /// families gives family 3, which has no design). "Linkwitz-Riley 24 dB"
  /// followed by "LowPass" gives 0x30002.
  static int32_t parse(const String& text);

  /// The OR of the values of every row of table (count rows) whose name
  /// occurs in text; 0 when none does.
  static int32_t matchNameTable(const String& text, const NameValue* table, int32_t count);
};
