// The value syntax of model attributes: numbers, integers and flag words.

#include "remote/model/modelwords.h"

#include <gtest/gtest.h>

#include <cmath>

// Pins how attribute text turns into values, by comparing each result with a literal. The number
// and integer parsers return whether the text held a number and write it through a reference, so a
// caller can preload a default that survives absent or malformed text. Flag and type words are
// converted in both directions, and the last test shortens UTF-8 text to a byte limit.
TEST(ModelWords, NumbersReadAsTheModelFilesWereRead) {
  const struct {
    const char* text;
    bool present;
    double value;  // with 7.0 as the value held before
  } cases[] = {
      {"#FF", true, 255.0},               // hexadecimal integer
      {"#ff", true, 255.0},               //
      {"#", true, 0.0},                   // the hash form always counts, digits or not
      {"#zz", true, 0.0},                 //
      {"#FFFFFFFFFFFFFFFF", true, -1.0},  // 64 bits taken as signed
      {"-84", true, -84.0},               //
      {"  0.0002", true, 0.0002},         // leading blanks skipped
      {"+2", true, 2.0},                  //
      {"1.5dB", true, 1.5},               // trailing text ignored
      {"1e3", true, 1000.0},              //
      {"", false, 7.0},                   // absent: the value stays
      {"abc", false, 7.0},                //
      {"+-1", false, 7.0},                //
      {"nan", false, 7.0},                // never a non-finite bound
      {"inf", false, 7.0},                //
      {"1e999", false, 7.0},              //
  };
  for (const auto& c : cases) {
    // Set anew for each row, so a row marked absent also proves that a failed parse leaves the
    // output alone.
    double value = 7.0;
    EXPECT_EQ(ModelWords::parseModelNumber(c.text, value), c.present) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ModelWords, IntegersAndTruncation) {
  int32_t v = 5;
  EXPECT_TRUE(ModelWords::parseModelInteger(" 100", v));
  EXPECT_EQ(v, 100);
  EXPECT_TRUE(ModelWords::parseModelInteger("-4x", v));
  EXPECT_EQ(v, -4);
  // Relies on the -4 left by the call before: a failed parse must not overwrite it.
  EXPECT_FALSE(ModelWords::parseModelInteger("x4", v));
  EXPECT_EQ(v, -4);
  EXPECT_FALSE(ModelWords::parseModelInteger("", v));
  // Fractions are cut toward zero, values beyond the range stick at its ends and NaN gives 0; a
  // plain cast of those last two would be undefined.
  EXPECT_EQ(ModelWords::toInt32(2.9), 2);
  EXPECT_EQ(ModelWords::toInt32(-2.9), -2);
  EXPECT_EQ(ModelWords::toInt32(1e12), INT32_MAX);
  EXPECT_EQ(ModelWords::toInt32(-1e12), INT32_MIN);
  EXPECT_EQ(ModelWords::toInt32(std::nan("")), 0);
}

TEST(ModelWords, FlagWordsAreSubstrings) {
  const auto& table = ModelWords::kParamFlagNames;
  EXPECT_EQ(ModelWords::parseFlagWords("storable linkable", table), 0x0A);
  EXPECT_EQ(ModelWords::parseFlagWords("", table), 0);
  EXPECT_EQ(ModelWords::parseFlagWords("immutable", table), 0x10);  // a word inside another counts
  // Bits are OR-ed: 0x0A from the first line plus 0x40 for user1.
  EXPECT_EQ(ModelWords::parseFlagWords("storable user1 linkable", table), 0x4A);
  EXPECT_EQ(ModelWords::parseFlagWords("bogus", table), 0);
  EXPECT_EQ(ModelWords::parseFlagWords("mutable", ModelWords::kTemplateFlagNames), 0x2);
  // 0x100 has no word in the table and is dropped; user1 now comes last, whatever its place in the
  // parsed text.
  EXPECT_EQ(ModelWords::formatFlagWords(0x4A | 0x100, table), "storable linkable user1");
  EXPECT_EQ(ModelWords::formatFlagWords(0, table), "");
}

TEST(ModelWords, TypeWordsAreExact) {
  EXPECT_EQ(ModelWords::parseParamType("float"), 3);
  EXPECT_EQ(ModelWords::parseParamType("color"), 6);
  // Case and length both count, and an unmatched word gives 0.
  EXPECT_EQ(ModelWords::parseParamType("Float"), 0);
  EXPECT_EQ(ModelWords::parseParamType("floats"), 0);
  EXPECT_STREQ(ModelWords::paramTypeWord(2), "list");
  EXPECT_STREQ(ModelWords::paramTypeWord(99), "toggle");
}

TEST(ModelWords, CappedTextNeverSplitsACharacter) {
  EXPECT_EQ(ModelWords::capped("abcdef", 4), "abcd");
  // The limit counts bytes: é takes two, so only its first would fit within 3 and the whole
  // character goes.
  EXPECT_EQ(ModelWords::capped("ab\xC3\xA9", 3), "ab");  // "é" would be cut in half
  EXPECT_EQ(ModelWords::capped("ab", 63), "ab");
}
