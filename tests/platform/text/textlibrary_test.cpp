/*
 * Exercises the text library through its public interfaces: byte encodings, string objects,
 * tokenizing, number conversion, placeholder formatting and scanning, shared constants, resizable
 * byte strings and the allocator. Strings start in text(), and conv() asks one for its conversion
 * interface, so numbers appended through that interface are seen when str() reads the same string
 * again. Codec cases mostly run through encode(), which checks the terminator and turns a negative
 * result into the text "<fail>". Several cases also check that a failed call leaves its output as
 * it was.
 */
#include "platform/text/textlibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/text/textcodec.h"
#include "tests/support/held.h"

namespace {

// A new text object holding chars.
Held<IString> text(const char16_t* chars) { return Held<IString>(CreateString(chars)); }

// Built from a bare pointer, so the copy ends at the first NUL and not at length().
std::u16string str(const Held<IString>& s) { return s->data(); }

Held<IStringConversion> conv(IString* s) {
  void* out = nullptr;
  s->queryInterface(IStringConversion::iid, &out);
  return Held<IStringConversion>(static_cast<IStringConversion*>(out));
}

// size is the whole buffer, terminator included, while n counts only the bytes before the NUL.
// Callers pass a small size to see where the codec cuts.
std::string encode(TextEncoding e, const std::u16string& text, int32_t size = 256) {
  // The filler is not zero, so a zero at buffer[n] shows that the codec wrote the terminator
  // itself.
  std::string buffer(static_cast<size_t>(size), '\x7f');
  int32_t n = TextCodec::encode(e, text, buffer.data(), size);
  if (n < 0) return "<fail>";
  EXPECT_EQ(buffer[n], 0);
  return buffer.substr(0, n);
}

}  // namespace

TEST(TextCodec, EncodingsRoundTrip) {
  // Covers UTF-8 forms of one, two, three and four bytes; the last character is also a surrogate
  // pair in UTF-16.
  const std::u16string text = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600";
  for (TextEncoding e : {TextEncoding::UTF8, TextEncoding::UTF16LE, TextEncoding::UTF16BE}) {
    std::string bytes = encode(e, text);
    std::u16string back;
    ASSERT_TRUE(TextCodec::decode(e, bytes, back));
    EXPECT_EQ(back, text);
  }
  EXPECT_EQ(encode(TextEncoding::UTF8, u"\u00e9"), "\xc3\xa9");
  // The explicit length is needed because these bytes contain a NUL, at which a plain C string
  // would end.
  EXPECT_EQ(encode(TextEncoding::UTF16LE, u"A"), std::string("A\0", 2));
  EXPECT_EQ(encode(TextEncoding::UTF16BE, u"A"), std::string("\0A", 2));
  // ASCII here lets U+00E9 through as the single byte E9; U+65E5 does not fit in one byte and
  // becomes a question mark.
  EXPECT_EQ(encode(TextEncoding::ASCII, u"a\u00e9\u65e5"), "a\xe9?");
}

TEST(TextCodec, ShiftJisThroughIconv) {
  const std::u16string text = u"\u65e5\u672c\u8a9eABC";
  std::string bytes = encode(TextEncoding::ShiftJIS, text);
  // The literal is split because A, B and C are hex digits and would otherwise be read as part of
  // the \xea escape.
  EXPECT_EQ(bytes,
            "\x93\xfa\x96\x7b\x8c\xea"
            "ABC");
  std::u16string back;
  ASSERT_TRUE(TextCodec::decode(TextEncoding::ShiftJIS, bytes, back));
  EXPECT_EQ(back, text);
  std::u16string bad;
  EXPECT_FALSE(TextCodec::decode(TextEncoding::ShiftJIS, "\x81", bad));  // truncated double byte
}

TEST(TextCodec, MalformedInputFailsAndKeepsOutput) {
  // In order: a lead byte with nothing after it, an overlong NUL, an encoded surrogate (U+D800), a
  // five-byte form, and a stray continuation byte. The last follows a valid letter, so it also
  // shows that text decoded before the error is not handed out.
  const char* bad[] = {"\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "a\x80"};
  for (const char* b : bad) {
    std::u16string out = u"kept";
    EXPECT_FALSE(TextCodec::decode(TextEncoding::UTF8, b, out)) << b;
    EXPECT_EQ(out, u"kept");
  }
  std::u16string out;
  EXPECT_FALSE(TextCodec::decode(TextEncoding::UTF16LE, std::string("A", 1), out));         // odd length
  EXPECT_FALSE(TextCodec::decode(TextEncoding::UTF16LE, std::string("\x00\xd8", 2), out));  // lone surrogate
  EXPECT_FALSE(TextCodec::decode(static_cast<TextEncoding>(0x58585858), "x", out));
  // An unpaired surrogate has no UTF-8 form, so encoding fails as a whole and puts no substitute
  // in its place.
  EXPECT_EQ(encode(TextEncoding::UTF8, u"\xd800"), "<fail>");
}

TEST(TextCodec, EncodeCutsAtCharacterBoundary) {
  // Room for 4 bytes + NUL: the 3-byte character after "ab" does not fit.
  EXPECT_EQ(encode(TextEncoding::UTF8, u"ab\u65e5", 5), "ab");
  // Two letters, three bytes and the NUL fill the six bytes exactly.
  EXPECT_EQ(encode(TextEncoding::UTF8, u"ab\u65e5", 6), "ab\xe6\x97\xa5");
  EXPECT_EQ(encode(TextEncoding::UTF16LE, u"\U0001F600", 4), "");  // the pair needs 4 bytes + NUL
  char one[1] = {'x'};
  // A single byte has room for the NUL alone, which counts as success with 0 bytes of text. With
  // size 0 not even the NUL fits, and the answer is -1.
  EXPECT_EQ(TextCodec::encode(TextEncoding::ASCII, u"abc", one, 1), 0);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(TextCodec::encode(TextEncoding::ASCII, u"abc", one, 0), -1);
}

TEST(TextString, BasicOperations) {
  auto s = text(u"Hello World");
  EXPECT_EQ(s->length(), 11);
  EXPECT_EQ(s->charAt(4), u'o');
  // Index 11 is one past the last character; it reads as 0, as a negative index does.
  EXPECT_EQ(s->charAt(11), 0);
  EXPECT_EQ(s->charAt(-1), 0);
  auto world = text(u"WORLD");
  EXPECT_EQ(s->find(*world, 0), -1);
  EXPECT_EQ(s->find(*world, kStringIgnoreCase), 6);
  auto o = text(u"o");
  EXPECT_EQ(s->find(*o, 0), 4);
  // The text has an "o" at 4 and at 7; searching from the end finds the later one.
  EXPECT_EQ(s->find(*o, kStringFromEnd), 7);
  EXPECT_EQ(s->compare(*world, 0), -1);  // 'H' < 'W'
  auto hello = text(u"hello world");
  // Without the flag, case decides: 'H' (0x48) sorts before 'h' (0x68).
  EXPECT_EQ(s->compare(*hello, 0), -1);
  EXPECT_EQ(s->compare(*hello, kStringIgnoreCase), 0);
  auto prefix = text(u"Hello");
  // When one text is the start of the other, the longer one is greater.
  EXPECT_EQ(s->compare(*prefix, 0), 1);

  // A count of -1 means up to the end, and a count that is too large is clipped. A start equal to
  // the length gives an empty string, while a start beyond it or below zero gives null, so callers
  // must check for null.
  Held<IString> sub(s->subString(6, -1));
  EXPECT_EQ(str(sub), u"World");
  Held<IString> clipped(s->subString(6, 100));
  EXPECT_EQ(str(clipped), u"World");
  Held<IString> atEnd(s->subString(11, 3));
  EXPECT_EQ(str(atEnd), u"");
  EXPECT_EQ(s->subString(12, 1), nullptr);
  EXPECT_EQ(s->subString(-1, 1), nullptr);

  char16_t buf[6];
  // The size counts the terminator: six units take five characters and the NUL.
  EXPECT_EQ(s->copyChars(buf, 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Hello");
}

TEST(TextString, Edits) {
  auto s = text(u"  abc def abc  ");
  s->trimWhitespace();
  EXPECT_EQ(str(s), u"abc def abc");
  auto abc = text(u"abc");
  auto x = text(u"XY");
  auto empty = text(u"");
  EXPECT_EQ(s->replace(*abc, *x, 0), 2);
  EXPECT_EQ(str(s), u"XY def XY");
  // An empty search text matches nowhere, so the count is 0 and the string stays as it is.
  EXPECT_EQ(s->replace(*empty, *x, 0), 0);
  s->insert(0, *abc);
  // The string has nine characters here, so position 100 is clamped to the end.
  s->insert(100, *abc);
  EXPECT_EQ(str(s), u"abcXY def XYabc");
  s->remove(0, 3);
  EXPECT_EQ(str(s), u"XY def XYabc");
  s->truncate(6);
  EXPECT_EQ(str(s), u"XY def");
  s->toLowercase();
  EXPECT_EQ(str(s), u"xy def");
  // Source and target share one buffer, so growing it must not lose the six characters still to be
  // copied.
  s->append(*s);  // appending itself
  EXPECT_EQ(str(s), u"xy defxy def");

  // Lowercasing is no fixed offset: U+0178 maps down to U+00FF, and the Cyrillic U+0410 maps to
  // U+0430.
  auto latin = text(u"\u00c4\u00d6\u00dc\u0178\u0410");
  latin->toLowercase();
  EXPECT_EQ(str(latin), u"\u00e4\u00f6\u00fc\u00ff\u0430");

  // The final accent follows a blank, and since no composed character exists for that pair, it
  // stays separate.
  auto decomposed = text(u"Cafe\u0301 Zu\u0308rich \u0301");
  decomposed->normalize(kNormalizeCompose);
  EXPECT_EQ(str(decomposed), u"Caf\u00e9 Z\u00fcrich \u0301");

  auto app = text(u"");
  EXPECT_EQ(app->appendCString(TextEncoding::UTF8, "\xc3\xa9t\xc3\xa9", -1), kResultOk);
  // The lone lead byte is refused, and the text from the append before it must survive unchanged.
  EXPECT_NE(app->appendCString(TextEncoding::UTF8, "\xc3", -1), kResultOk);
  EXPECT_EQ(str(app), u"\u00e9t\u00e9");
}

TEST(TextString, Tokenizer) {
  auto s = text(u"a,b;;c");
  Held<IStringTokenizer> t(s->tokenize(u",;", 0));
  std::u16string joined;
  std::u16string delims;
  char16_t d;
  while (!t->done()) {
    Held<IString> token(t->next(d));
    joined += str(token) + u"|";
    // next() reports the delimiter that ended the token, or 0 when the text itself ended; the
    // digit makes that 0 visible in the joined result.
    delims.push_back(d ? d : u'0');
  }
  // The empty token between the two semicolons is skipped, and "b" reports the first of them.
  EXPECT_EQ(joined, u"a|b|c|");
  EXPECT_EQ(delims, u",;0");
  EXPECT_EQ(t->next(d), nullptr);

  Held<IStringTokenizer> keep(s->tokenize(u",;", kTokenizeKeepEmpty));
  int count = 0;
  while (!keep->done()) {
    Held<IString> token(keep->next(d));
    ++count;
  }
  EXPECT_EQ(count, 4);  // a, b, "", c
}

TEST(TextString, NumberConversions) {
  // Each row is tried as an integer and as a float. Blanks around a number are accepted, but
  // leftover characters are not. Twenty nines exceed 64 bits, so the integer fails while the float
  // rounds to 1e20.
  struct Case {
    const char16_t* text;
    bool intOk;
    int64_t i;
    bool floatOk;
    double d;
  } cases[] = {
      {u"42", true, 42, true, 42},
      {u" -7 ", true, -7, true, -7},
      {u"+3", true, 3, true, 3},
      {u"7x", false, 0, false, 0},
      {u"1.5", false, 0, true, 1.5},
      {u"-2e3", false, 0, true, -2000},
      {u"", false, 0, false, 0},
      {u"-", false, 0, false, 0},
      {u"nan", false, 0, false, 0},
      {u"0x10", false, 0, false, 0},
      {u"99999999999999999999", false, 0, true, 1e20},
  };
  for (const Case& c : cases) {
    auto s = text(c.text);
    auto cv = conv(s.get());
    // The preset -99 shows that a refused conversion leaves its output alone.
    int64_t i = -99;
    double d = -99;
    EXPECT_EQ(cv->getInt(i) == kResultOk, c.intOk);
    EXPECT_EQ(i, c.intOk ? c.i : -99);
    EXPECT_EQ(cv->getFloat(d) == kResultOk, c.floatOk);
    EXPECT_EQ(d, c.floatOk ? c.d : -99);
  }
  auto hex = text(u"0xFf");
  auto cv = conv(hex.get());
  int64_t h = 0;
  EXPECT_EQ(cv->getHex(h), kResultOk);
  EXPECT_EQ(h, 255);
}

TEST(TextString, AppendNumbers) {
  auto s = text(u"");
  auto cv = conv(s.get());
  // The width counts digits without the sign, giving -005; the hex call below pads 255 to 00FF.
  // With width -1, the value -1 prints as all sixteen digits of its 64-bit pattern.
  cv->appendInt64(-5, 3);
  cv->appendHex(255, 4);
  cv->appendHex(-1, -1);
  s->appendChars(u" ", -1);
  // A precision of -1 prints just the digits needed, so 0.1 and 2 come out bare, while a precision
  // of 2 rounds 2.345 to 2.35.
  cv->appendFloat(0.1, -1);
  s->appendChars(u" ", -1);
  cv->appendFloat(2.0, -1);
  s->appendChars(u" ", -1);
  cv->appendFloat(2.345, 2);
  EXPECT_EQ(str(s), u"-00500FFFFFFFFFFFFFFFFFF 0.1 2 2.35");
}

TEST(TextString, FormatPlaceholders) {
  VariantValue args[3];
  args[0].type = VariantValue::kInt;
  args[0].intValue = 2;
  args[1].type = VariantValue::kFloat;
  args[1].floatValue = 5.25;
  args[2].type = VariantValue::kString;
  args[2].text = GetConstantString("Dovrin");
  // Placeholders count from 1, and a number after the colon sets the decimals, for integers too: 2
  // becomes 2.00. An index outside 1 to 3, a non-number or a missing bracket leaves the
  // placeholder in the text as written.
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  } cases[] = {
      {u"Step %(1) of %(2)", u"Step 2 of 5.25"},
      {u"Welcome to %(3)!", u"Welcome to Dovrin!"},
      {u"%(2:1) dB", u"5.2 dB"},  // printf rounding of 5.25 to one decimal
      {u"%(1:2)", u"2.00"},
      {u"%(4) and %(0) stay", u"%(4) and %(0) stay"},
      {u"100% %(x) %(1", u"100% %(x) %(1"},
  };
  for (const Case& c : cases) {
    auto s = text(u"");
    auto cv = conv(s.get());
    cv->appendFormat(c.format, args, 3);
    EXPECT_EQ(str(s), c.expected);
  }
}

TEST(TextString, ScanFormat) {
  auto version = text(u"1.5.0.58513");
  auto cv = conv(version.get());
  VariantValue v[4];
  // The result is the number of values filled. The literal dot after a placeholder ends its value,
  // so the first reads 1 and not 1.5.
  EXPECT_EQ(cv->scanFormat(u"%(1).%(2).%(3).%(4)", v, 4), 4);
  EXPECT_EQ(v[0].kind(), VariantValue::kInt);
  EXPECT_EQ(v[0].intValue, 1);
  EXPECT_EQ(v[1].intValue, 5);
  EXPECT_EQ(v[3].intValue, 58513);

  auto ip = text(u"192.168.x.1");
  cv = conv(ip.get());
  VariantValue w[3];
  // %i takes integers only, so "x" ends the scan with two values filled and the third still empty.
  EXPECT_EQ(cv->scanFormat(u"%i(1).%i(2).%i(3)", w, 3), 2);  // stops at the mismatch
  EXPECT_EQ(w[1].intValue, 168);
  EXPECT_EQ(w[2].kind(), VariantValue::kEmpty);

  auto named = text(u"gain=abc");
  cv = conv(named.get());
  VariantValue t[1];
  EXPECT_EQ(cv->scanFormat(u"gain=%(1)", t, 1), 1);
  EXPECT_EQ(t[0].kind(), VariantValue::kString);
  EXPECT_EQ(std::u16string(t[0].text->data()), u"abc");
  VariantValueClear(t[0]);
}

TEST(ParseVariantString, Examples) {
  // Stricter than getInt: " 5" with its leading blank stays a string here. Text that is not wholly
  // a number is kept as a string, never refused.
  struct Case {
    const char16_t* text;
    VariantValue::Kind kind;
    int64_t i;
    double d;
  } cases[] = {
      {u"1", VariantValue::kInt, 1, 0},        {u"-12", VariantValue::kInt, -12, 0},
      {u"2", VariantValue::kInt, 2, 0},        {u"0.5", VariantValue::kFloat, 0, 0.5},
      {u"1e3", VariantValue::kFloat, 0, 1000}, {u"7x", VariantValue::kString, 0, 0},
      {u" 5", VariantValue::kString, 0, 0},    {u"", VariantValue::kString, 0, 0},
      {u"inf", VariantValue::kString, 0, 0},   {u"Five", VariantValue::kString, 0, 0},
  };
  for (const Case& c : cases) {
    VariantValue v;
    ParseVariantString(v, c.text);
    EXPECT_EQ(v.kind(), c.kind);
    if (c.kind == VariantValue::kInt) {
      EXPECT_EQ(v.intValue, c.i);
    }
    if (c.kind == VariantValue::kFloat) {
      EXPECT_EQ(v.floatValue, c.d);
    }
    if (c.kind == VariantValue::kString) {
      EXPECT_TRUE(v.owned());
      EXPECT_EQ(std::u16string(v.text->data()), std::u16string(c.text));
    }
    // String results are owned by the variant, so each round clears it before the variant goes out
    // of scope.
    VariantValueClear(v);
  }
}

TEST(TextLibrary, ConstantsAreShared) {
  EXPECT_EQ(GetConstantString("changed"), GetConstantString("changed"));
  EXPECT_NE(GetConstantString("changed"), GetConstantString("destroyed"));
  EXPECT_EQ(GetConstantString(""), GetEmptyString());
  ConstantCString a = GetConstantCString("changed");
  // The key is put together at run time, so its address differs from the literal's; equal results
  // show that the lookup compares content.
  ConstantCString b = GetConstantCString(std::string("chan").append("ged").c_str());
  EXPECT_EQ(a.buffer, b.buffer);
  EXPECT_EQ(a.text, b.text);
  EXPECT_STREQ(a.text, "changed");
  // Constants and the empty text never read as held alone.
  EXPECT_NE(GetEmptyString()->retain(), 2);
  GetEmptyString()->release();
  EXPECT_NE(a.buffer->retain(), 2);
  a.buffer->release();
}

TEST(TextLibrary, MutableCStringResize) {
  Held<IMutableCString> m(CreateMutableCString("abc"));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->resize(6));
  // Copies only the three letters, so the terminator at index 6 has to come from resize().
  std::memcpy(m->data() + 3, "def", 3);
  EXPECT_STREQ(m->data(), "abcdef");
  EXPECT_TRUE(m->resize(2));
  EXPECT_STREQ(m->data(), "ab");
  EXPECT_FALSE(m->resize(-1));
  Held<IMutableCString> c(m->clone());
  EXPECT_STREQ(c->data(), "ab");
  EXPECT_NE(c->data(), m->data());
}

TEST(TextLibrary, Allocator) {
  // Even a request for 0 bytes yields a real block, which core_realloc must accept. After that
  // call p is spent and only q may be freed.
  void* p = core_malloc(0);
  EXPECT_NE(p, nullptr);
  void* q = core_realloc(p, 64);
  ASSERT_NE(q, nullptr);
  core_free(q);
  core_free(nullptr);
}
