/*
 * Checks String, which holds UTF-16 text in a shared IString, and CString, which holds bytes in a
 * shared buffer. Copies share their storage until one of them is edited, and the edit must then
 * leave the other copies and the shared constants unchanged. The tests also fix what happens at
 * the edges: positions past the end, text appended to itself, failed conversions and buffers that
 * are too small.
 */
#include "core/text/string.h"

#include <gtest/gtest.h>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/text/textlibrary.h"

namespace {
std::u16string text(const String& s) { return s.data(); }
// Reads the count through retain, which returns the new value. An object held once gives n = 2,
// and the result is 1.
int32_t countOf(IString* s) {
  int32_t n = s->retain();
  s->release();
  return n - 1;
}
}  // namespace

TEST(String, CopyOnWrite) {
  String a("shared");
  String b(a);
  EXPECT_EQ(a.getText(), b.getText());
  b.append(String("!"));
  EXPECT_EQ(text(a), u"shared");
  EXPECT_EQ(text(b), u"shared!");
  EXPECT_NE(a.getText(), b.getText());

  // A String that holds its object alone edits in place.
  IString* before = b.getText();
  // After the append above, b no longer shares its object with a, so this edit may keep the same
  // object.
  b.appendInt(42);
  EXPECT_EQ(b.getText(), before);
  EXPECT_EQ(text(b), u"shared!42");
  EXPECT_EQ(b.data(), b.getText()->data());  // cached pointer refreshed

  // The empty text and constants are never edited in place.
  String e;
  EXPECT_EQ(e.getText(), GetEmptyString());
  e.appendChars(u"x");
  // Had the append changed the shared empty object, a new String would now read "x".
  EXPECT_EQ(text(String()), u"");
  String c(GetConstantString("const"));
  c.append(String("ant"));
  EXPECT_EQ(std::u16string(GetConstantString("const")->data()), u"const");
  EXPECT_EQ(text(c), u"constant");
  // b left the shared object at its first edit, so a is its only holder again.
  EXPECT_EQ(countOf(a.getText()), 1);
}

TEST(String, SearchAndCompare) {
  String s("Speaker Room");
  EXPECT_TRUE(s.contains(String("room"), false));
  EXPECT_FALSE(s.contains(String("room"), true));
  EXPECT_TRUE(s.equals(String("Speaker Room")));
  EXPECT_FALSE(s.equals(String("speaker room")));
  EXPECT_EQ(s.compare(String("speaker room"), kStringIgnoreCase), 0);
  // Searching from the end still returns an index counted from the start: the last "e" of
  // "Speaker" is at 5.
  EXPECT_EQ(s.find(String("e"), kStringFromEnd), 5);
  EXPECT_EQ(text(s.subString(8)), u"Room");
  EXPECT_EQ(text(s.subString(8, 2)), u"Ro");
  EXPECT_TRUE(s.subString(13).isEmpty());
}

TEST(String, Modifiers) {
  String s("  Hello  ");
  s.trimWhitespace().toLowercase();
  EXPECT_EQ(text(s), u"hello");
  // A position past the end is taken as the end, so 100 appends.
  s.insert(0, String(">")).insert(100, String("<"));
  EXPECT_EQ(text(s), u">hello<");
  s.remove(0, 1).truncate(5);
  EXPECT_EQ(text(s), u"hello");
  EXPECT_EQ(s.replace(String("l"), String("L")), 2);
  EXPECT_EQ(text(s), u"heLLo");
  EXPECT_TRUE(s.appendCString(TextEncoding::UTF8, " w\xc3\xb6rld"));
  // The byte 0xFF cannot occur in UTF-8. The call fails and the text stays as it was.
  EXPECT_FALSE(s.appendCString(TextEncoding::UTF8, "\xff"));
  EXPECT_EQ(text(s), u"heLLo w\u00f6rld");
  // Source and target are the same object, so the text must be read before the edit disturbs it.
  s.append(s);
  EXPECT_EQ(text(s), u"heLLo w\u00f6rldheLLo w\u00f6rld");

  String n;
  // The hexadecimal value is padded with zeros to the given width: 0xAB with width 4 becomes 00AB.
  n.appendInt(-3).appendChars(u" ").appendInt64(INT64_MAX).appendChars(u" ").appendHexValue(0xAB, 4);
  n.appendChars(u" ").appendFloatValue(0.25).appendChars(u" ").appendFloatValue(1.0 / 3, 3);
  EXPECT_EQ(text(n), u"-3 9223372036854775807 00AB 0.25 0.333");

  // The letter e and the combining accent become one character, so five code units shrink to four.
  String name(u"Jose\u0301");
  name.normalize();
  EXPECT_EQ(text(name), u"Jos\u00e9");
}

TEST(String, Conversions) {
  int64_t i = -1;
  double d = -1;
  EXPECT_TRUE(String("123").getIntValue(i));
  EXPECT_EQ(i, 123);
  // "12a" is refused as a whole, and the variable keeps 123 from the call before.
  EXPECT_FALSE(String("12a").getIntValue(i));
  EXPECT_EQ(i, 123);
  EXPECT_TRUE(String("0.5").getFloatValue(d));
  EXPECT_EQ(d, 0.5);
  EXPECT_FALSE(String("abc").getFloatValue(d));
  EXPECT_EQ(d, 0.5);
  EXPECT_TRUE(String("1F").getHexValue(i));
  EXPECT_EQ(i, 31);

  Variant v[4];
  // The result is the number of placeholders filled. Placeholder numbers start at 1 and the array
  // at 0, so %(4) ends up in v[3].
  EXPECT_EQ(String("1.5.0.58513").scanFormat(String("%(1).%(2).%(3).%(4)"), v, 4), 4);
  EXPECT_EQ(v[0].asInt(), 1);
  EXPECT_EQ(v[1].asInt(), 5);
  EXPECT_EQ(v[3].asInt(), 58513);

  String step;
  Variant args[] = {Variant(2), Variant(5)};
  step.appendFormat(String("Step %(1) of %(2)"), args, 2);
  EXPECT_EQ(text(step), u"Step 2 of 5");
  String welcome;
  welcome.appendFormatArg(String("Welcome to %(1)!"), Variant("Dovrin Control"));
  EXPECT_EQ(text(welcome), u"Welcome to Dovrin Control!");

  char buffer[4];
  // One of the four bytes is kept for the terminating zero, which leaves room for three
  // characters.
  EXPECT_EQ(String("abcdef").toCString(TextEncoding::ASCII, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "abc");
}

TEST(String, Tokenize) {
  ObjectReference<IStringTokenizer> t = String("a b  c").tokenize(String(" "));
  int n = 0;
  char16_t d;
  while (!t->done()) {
    // adopt takes over the reference that next returns. The two blanks between b and c produce no
    // empty token.
    String token = String::adopt(t->next(d));
    EXPECT_FALSE(token.isEmpty());
    ++n;
  }
  t.reset();
  EXPECT_EQ(n, 3);
}

TEST(CString, ConstructionAndSharing) {
  CString empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.getBuffer(), nullptr);
  EXPECT_EQ(CString(nullptr).getBuffer(), nullptr);
  EXPECT_EQ(CString("").getBuffer(), nullptr);

  CString a("changed");
  CString b(a);
  EXPECT_EQ(a.getBuffer(), b.getBuffer());
  b.append("!");
  EXPECT_STREQ(a.str(), "changed");
  EXPECT_STREQ(b.str(), "changed!");
  EXPECT_TRUE(a == "changed");
  EXPECT_FALSE(a == b);

  CString c1 = CString::constant("destroyed");
  CString c2 = CString::constant("destroyed");
  // Equal constants share one buffer, so an edit in place would change the text for the other
  // users too.
  EXPECT_EQ(c1.getBuffer(), c2.getBuffer());
  c1.append("!");  // never edits the shared constant
  EXPECT_STREQ(c2.str(), "destroyed");
  EXPECT_STREQ(CString::constant("destroyed").str(), "destroyed");

  CString assigned;
  assigned = a;
  EXPECT_EQ(assigned.getBuffer(), a.getBuffer());
  // The old buffer must outlive the copy, because the new text is read from it.
  assigned = assigned.str();  // from its own text
  EXPECT_STREQ(assigned.str(), "changed");
  assigned = String("from string");
  EXPECT_STREQ(assigned.str(), "from string");

  MutableCString m;
  EXPECT_NE(m.getBuffer(), nullptr);
  EXPECT_TRUE(m.isEmpty());
}

TEST(CString, SubString) {
  CString s("abcdef");
  EXPECT_STREQ(s.subString(2).str(), "cdef");
  EXPECT_STREQ(s.subString(2, 2).str(), "cd");
  // A length past the end is cut to what is there, while a start at the end or below zero gives an
  // empty result.
  EXPECT_STREQ(s.subString(2, 100).str(), "cdef");
  EXPECT_TRUE(s.subString(6).isEmpty());
  EXPECT_TRUE(s.subString(-1).isEmpty());
}

TEST(CString, Appends) {
  CString s("a");
  // Null adds nothing, and the count limits "xyz" to "xy", so "a" grows to "a-7-x" and then to
  // "a-7-xxy".
  s.appendFormatted("-%d-%s", 7, "x").append(nullptr).append("").appendChars("xyz", 2).appendChars("q", 0);
  EXPECT_STREQ(s.str(), "a-7-xxy");
  // A length of -1 means up to the terminating zero. Growing the buffer may move it, so the source
  // must stay readable until it is copied.
  s.appendChars(s.str(), -1);  // its own text
  EXPECT_STREQ(s.str(), "a-7-xxya-7-xxy");

  CString big;
  std::string longText(5000, 'z');
  big.appendFormatted("%s", longText.c_str());
  // One formatted append is cut at 4095 characters, so longer text has to be added with append.
  EXPECT_EQ(big.length(), 4095);
  CString none;
  none.appendFormatted("%s", "");
  EXPECT_EQ(none.getBuffer(), nullptr);

  CString utf8;
  utf8.appendEncoded(String(u"\u00e9\u65e5"), TextEncoding::UTF8);
  EXPECT_EQ(utf8.length(), 5);  // ends at its true length, not at 4 bytes per character
  EXPECT_STREQ(utf8.str(), "\xc3\xa9\xe6\x97\xa5");
  CString ascii("id=");
  // Here U+00E9 becomes the single byte E9, not the two bytes it takes in UTF-8.
  ascii.appendAscii(String(u"x\u00e9"));
  EXPECT_STREQ(ascii.str(), "id=x\xe9");
  CString fromString(String(u"\u65e5"), TextEncoding::ShiftJIS);
  EXPECT_STREQ(fromString.str(), "\x93\xfa");
}
