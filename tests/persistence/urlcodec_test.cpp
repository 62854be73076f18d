/*
 * Checks how text and parameter lists are percent-encoded and decoded, and also the text
 * dictionaries and the regular expression. Characters are escaped as their UTF-8 bytes. Parameters
 * pass through a dictionary that keeps its order, so a list can be decoded and compared entry by
 * entry. Objects from the Create functions arrive with a reference that the test must give back,
 * through adoptReference or release.
 */
#include "persistence/urls/urlcodec.h"

#include <gtest/gtest.h>

#include "core/object/objectreference.h"
#include "platform/text/iregularexpression.h"

namespace {

String s(const char16_t* text) { return String(text); }

std::u16string text(const String& v) { return std::u16string(v.data(), static_cast<size_t>(v.length())); }

// adoptReference takes over the reference that comes with the new dictionary, so the holder's end
// releases it and no test has to.
ObjectReference<IStringDictionary> newDictionary() { return adoptReference(CreateStringDictionary()); }
void set(IStringDictionary& d, const char16_t* k, const char16_t* v) { d.setEntry(*s(k).getText(), *s(v).getText()); }
std::u16string key(const IStringDictionary& d, int i) { return text(String(d.getEntryKey(i))); }
std::u16string value(const IStringDictionary& d, int i) { return text(String(d.getEntryValue(i))); }

}  // namespace

TEST(UrlCodec, EncodesUrlAndFormModes) {
  struct Case {
    // 0 is the url mode and 1 the form mode. The url mode writes a space as "%20" and keeps
    // "-._~", while the form mode writes "+" and escapes those four.
    int32_t mode;
    const char16_t* in;
    // There is one escape for each UTF-8 byte: U+20AC has three bytes and U+1F50A four, so these
    // two characters give seven escapes.
    const char16_t* out;
  } cases[] = {
      {0, u"a b", u"a%20b"},
      {0, u"AZaz09-._~", u"AZaz09-._~"},
      {0, u"a&b=c/d?", u"a%26b%3Dc%2Fd%3F"},
      {0, u"\u00e9", u"%C3%A9"},
      {0, u"\u20ac\U0001F50A", u"%E2%82%AC%F0%9F%94%8A"},
      {1, u"a b", u"a+b"},
      {1, u"-._~", u"%2D%2E%5F%7E"},
      {0, u"", u""},
  };
  for (const Case& c : cases) {
    UrlCodec codec;
    codec.mode = c.mode;
    // The old text must be gone afterwards, also when the input is empty.
    String out(u"old");
    codec.encode(out, s(c.in));
    EXPECT_EQ(text(out), c.out) << "mode " << c.mode;
  }
}

TEST(UrlCodec, DecodesEscapesPlusAndTruncatedEscapes) {
  struct Case {
    // An escape cut short by the end of the text is dropped, so "ab%4" gives "ab". With two
    // characters after the "%" it is decoded, even if one is no hex digit.
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a+b", u"a b"}, {u"%3d%3D", u"=="}, {u"%C3%A9t%C3%A9", u"\u00e9t\u00e9"},
      {u"ab%", u"ab"},  {u"ab%4", u"ab"},   {u"ab%4x", u"ab@"},  // a non-hex digit counts as 0: 0x40
  };
  UrlCodec codec;
  for (const Case& c : cases) {
    String out;
    codec.decode(out, s(c.in));
    EXPECT_EQ(text(out), std::u16string(c.out)) << text(s(c.in)).size();
  }
  // Bytes that are no UTF-8 are kept as single characters, not dropped.
  String out;
  codec.decode(out, s(u"a%FFb"));
  EXPECT_EQ(text(out), u"a\u00ffb");
  // Form mode decodes the same way.
  codec.mode = 1;
  codec.decode(out, s(u"x+%41"));
  EXPECT_EQ(text(out), u"x A");
}

TEST(UrlCodec, ParametersRoundTripInOrder) {
  auto d = newDictionary();
  UrlCodec codec;
  String out(u"stale");
  codec.encodeParameters(out, *d);
  EXPECT_TRUE(out.isEmpty());

  set(*d, u"a", u"1");
  set(*d, u"b", u"");
  set(*d, u"n\u00e4me", u"x y&z");
  codec.encodeParameters(out, *d);
  // An empty value is written without "=". The "&" inside a value becomes "%26", as a bare one
  // would start a new pair.
  EXPECT_EQ(text(out), u"a=1&b&n%C3%A4me=x%20y%26z");

  auto back = newDictionary();
  set(*back, u"old", u"gone");
  codec.decodeParameters(*back, out);
  // Decoding replaces the contents: with "old" still there the count would be 4.
  ASSERT_EQ(back->countEntries(), 3);
  EXPECT_EQ(key(*back, 0), u"a");
  EXPECT_EQ(value(*back, 0), u"1");
  EXPECT_EQ(key(*back, 1), u"b");
  EXPECT_EQ(value(*back, 1), u"");
  EXPECT_EQ(key(*back, 2), u"n\u00e4me");
  EXPECT_EQ(value(*back, 2), u"x y&z");
}

TEST(UrlCodec, DecodesPairSyntaxEdges) {
  struct Case {
    const char16_t* in;
    // A second "=" makes the text before it the key, so "a=1=2" leaves "1" with "2" and loses "a".
    // Pairs without a key are dropped. "k=%" keeps its key, and the cut escape leaves the value
    // empty.
    std::vector<std::pair<std::u16string, std::u16string>> entries;
  } cases[] = {
      {u"a=1;b=2", {{u"a", u"1"}, {u"b", u"2"}}},
      {u"a=1=2", {{u"1", u"2"}}},
      {u"a&b", {{u"a", u""}, {u"b", u""}}},
      {u"a=&b=2", {{u"a", u""}, {u"b", u"2"}}},
      {u"&&=1&", {}},
      {u"", {}},
      {u"k=%", {{u"k", u""}}},
  };
  UrlCodec codec;
  for (const Case& c : cases) {
    auto d = newDictionary();
    codec.decodeParameters(*d, s(c.in));
    // A wrong count ends the test here, before the loop reads entries that may not exist.
    ASSERT_EQ(d->countEntries(), static_cast<int32_t>(c.entries.size())) << text(s(c.in)).size();
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(key(*d, static_cast<int>(i)), c.entries[i].first);
      EXPECT_EQ(value(*d, static_cast<int>(i)), c.entries[i].second);
    }
  }
}

TEST(TextDictionaries, KeepOrderReplaceAndCopy) {
  auto d = newDictionary();
  set(*d, u"b", u"1");
  set(*d, u"a", u"2");
  set(*d, u"b", u"3");  // replaces in place
  d->appendEntry(*s(u"a").getText(), *s(u"4").getText());
  // Setting "b" again kept its place, but appendEntry adds without looking for the key, so "a" is
  // now there twice.
  ASSERT_EQ(d->countEntries(), 3);
  EXPECT_EQ(key(*d, 0), u"b");
  EXPECT_EQ(value(*d, 0), u"3");
  // Of two entries with the same key the first is found, "2" and not "4".
  EXPECT_EQ(text(String(d->lookupValue(*s(u"a").getText()))), u"2");
  EXPECT_EQ(d->lookupValue(*s(u"A").getText()), nullptr);
  // An index outside the entries gives null at either end.
  EXPECT_EQ(d->getEntryKey(3), nullptr);
  EXPECT_EQ(d->getEntryKey(-1), nullptr);

  auto copy = newDictionary();
  set(*copy, u"x", u"y");
  copy->copyFrom(*d);
  ASSERT_EQ(copy->countEntries(), 3);
  EXPECT_EQ(key(*copy, 2), u"a");
  EXPECT_EQ(value(*copy, 2), u"4");
  // Copying onto itself must not clear the entries before they are read.
  copy->copyFrom(*copy);
  EXPECT_EQ(copy->countEntries(), 3);

  EXPECT_EQ(d->removeEntry(*s(u"a").getText()), kResultOk);
  // removeEntry took out both entries for "a", so three became one.
  EXPECT_EQ(d->countEntries(), 1);
  d->removeAll();
  EXPECT_TRUE(d->isEmpty());

  ICStringDictionary* c = CreateCStringDictionary();
  c->setEntry("k", "v");
  c->setEntry("k", nullptr);
  c->appendEntry(nullptr, "w");
  // The second "k" replaced the first, and the entry with a null key was added. Null reads back as
  // an empty string, for keys as for values.
  EXPECT_EQ(c->countEntries(), 2);
  EXPECT_STREQ(c->lookupValue("k"), "");
  EXPECT_STREQ(c->getEntryKey(1), "");
  EXPECT_EQ(c->lookupValue("missing"), nullptr);
  c->release();
}

TEST(TextRegularExpression, MatchesWholeTextAndRefusesBadPatterns) {
  IRegularExpression* r = CreateRegularExpression();
  EXPECT_FALSE(r->isFullMatch(*s(u"x").getText()));  // nothing constructed
  ASSERT_EQ(r->construct(*s(u".*\\.xml").getText(), kRegexIgnoreCase), kResultOk);
  EXPECT_TRUE(r->isFullMatch(*s(u"a.xml").getText()));
  EXPECT_TRUE(r->isFullMatch(*s(u"A.XML").getText()));
  EXPECT_TRUE(r->isFullMatch(*s(u"\u00e4\U0001F50A.xml").getText()));
  // The pattern has to cover the whole text, so a match at the front is not enough.
  EXPECT_FALSE(r->isFullMatch(*s(u"a.xml.bak").getText()));
  EXPECT_FALSE(r->isFullMatch(*s(u"axml").getText()));
  ASSERT_EQ(r->construct(*s(u"a.c").getText(), 0), kResultOk);
  // A new construct replaces the options as well: without kRegexIgnoreCase "A" is no longer "a".
  EXPECT_FALSE(r->isFullMatch(*s(u"A\U0001F50Ac").getText()));
  // This character is two UTF-16 units, yet a single "." matches it.
  EXPECT_TRUE(r->isFullMatch(*s(u"a\U0001F50Ac").getText()));
  EXPECT_NE(r->construct(*s(u"(unbalanced").getText(), 0), kResultOk);
  // The refused pattern is not matched as plain text either.
  EXPECT_FALSE(r->isFullMatch(*s(u"(unbalanced").getText()));
  r->release();
}
