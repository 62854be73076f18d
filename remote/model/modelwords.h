#pragma once
// The value syntax of component-model attributes: numbers, integers, flag
// words and type words, read the way the model files were always read.

#include <cstdint>
#include <string>

class ModelWords {
 public:
  /// One flag word and its bit.
  struct FlagWord {
    const char* word;
    int32_t bit;
  };

  /// "bipolar" 0x01, "storable" 0x02, "private" 0x04, "linkable" 0x08,
  /// "mutable" 0x10, "readonly" 0x20, "user1" 0x40, "user2" 0x80.
  static const FlagWord kParamFlagNames[8];
  /// "public" 0x1, "mutable" 0x2, "private-params" 0x4.
  static const FlagWord kTemplateFlagNames[3];
  /// The type words by code 0..6: "toggle", "int", "list", "float",
  /// "string", "alias", "color".
  static constexpr int32_t kParamTypeCount = 7;
  static const char* const kParamTypeNames[kParamTypeCount];

  /// A number attribute. "#" followed by hexadecimal digits is that
  /// integer (64 bits, taken as signed) and always counts as present, 0
  /// when the rest is no hexadecimal number. Otherwise a decimal number is
  /// read after leading blanks, trailing text ignored; when none can be
  /// read (or it is not finite) value keeps what it held and the answer is
  /// false.
  static bool parseModelNumber(const std::string& text, double& value);
  /// A number truncated toward zero into 32 bits, clamped to the int32
  /// range (steps and foreach bounds).
  static int32_t toInt32(double value);
  /// A decimal 64-bit integer after leading blanks (trailing text ignored),
  /// stored as its low 32 bits. False, value untouched, when none can be
  /// read.
  static bool parseModelInteger(const std::string& text, int32_t& value);

  /// The bits of every row whose word occurs anywhere in text (a word inside
  /// another word counts); 0 for empty text.
  static int32_t parseFlagWords(const std::string& text, const FlagWord* table, int32_t count);
  /// The words of the set bits in table order, each once, separated by one
  /// blank, cut at 127 bytes.
  static std::string formatFlagWords(int32_t bits, const FlagWord* table, int32_t count);

  /// The code of a type word (exact comparison); 0 for any other text.
  static int32_t parseParamType(const std::string& text);
  /// The word of a type code; "toggle" for a code outside the table.
  static const char* paramTypeWord(int32_t code);

  /// text cut to at most capacity bytes, never inside a UTF-8 sequence.
  static std::string capped(const std::string& text, size_t capacity);

  template <size_t N>
  static int32_t parseFlagWords(const std::string& text, const FlagWord (&table)[N]) {
    return parseFlagWords(text, table, static_cast<int32_t>(N));
  }
  template <size_t N>
  static std::string formatFlagWords(int32_t bits, const FlagWord (&table)[N]) {
    return formatFlagWords(bits, table, static_cast<int32_t>(N));
  }
};
