/*
 * Pins down how a Variant stores, converts, compares and owns its value. Numbers are read back
 * through each accessor, including values outside the target range. Ownership is followed through
 * the type word and the retain count of a real Object, so a missing or doubled release shows as a
 * wrong count. The later tests cover text conversion in both directions, equality and ordering
 * across different kinds, and the rounding helper.
 */
#include "core/values/variant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"

TEST(Variant, KindsAndReading) {
  Variant e;
  EXPECT_TRUE(e.isEmpty());
  Variant i(int64_t{0x100000005});
  EXPECT_EQ(i.asInt(), 5);  // low 32 bits
  EXPECT_EQ(i.asInt64(), 0x100000005);
  Variant d(-2.7);
  // Doubles are cut toward zero, not rounded down: -2.7 gives -2.
  EXPECT_EQ(d.asInt(), -2);
  EXPECT_FLOAT_EQ(d.asFloat(), -2.7f);
  // Doubles outside the integer range stop at its nearest end, and NaN reads as 0.
  EXPECT_EQ(Variant(1e20).asInt(), INT32_MAX);
  EXPECT_EQ(Variant(-1e300).asInt64(), INT64_MIN);
  EXPECT_EQ(Variant(std::nan("")).asInt(), 0);
  // 0.5 is false although it is not zero, while 1.5 is true, which matches a test of the value cut
  // to an integer.
  EXPECT_FALSE(Variant(0.5).asBool());
  EXPECT_TRUE(Variant(1.5).asBool());
  EXPECT_TRUE(Variant(true).asBool());
  EXPECT_EQ(Variant(true).getType(), Variant::kInt);
  Variant s("text");
  // 0x13 is the text kind 3 plus 0x10, the bit that marks an owned value; the object test shows
  // the same bit in 0x04 and 0x14.
  EXPECT_EQ(s.getTypeWord(), 0x13);
  EXPECT_EQ(s.asInt(), 0);
  EXPECT_EQ(String(u"text"), s.asString());
  EXPECT_TRUE(i.asString().isEmpty());
  Variant nullText(static_cast<const char*>(nullptr));
  EXPECT_EQ(nullText.getTypeWord(), 0x13);
  EXPECT_TRUE(nullText.asString().isEmpty());
}

TEST(Variant, OwnershipOfTextsAndObjects) {
  auto o = makeObject<Object>();
  {
    Variant borrowed;
    borrowed.setObject(o->asUnknown());
    EXPECT_EQ(borrowed.getTypeWord(), 0x04);
    // Copying a borrowed Variant borrows again, so the count stays at 1 and the object must
    // outlive both.
    Variant copy(borrowed);
    EXPECT_FALSE(copy.isOwned());
    EXPECT_EQ(o->getRetainCount(), 1);
    // share() turns the borrowed pointer into an owned one by taking a reference; from here copies
    // take their own.
    copy.share();
    EXPECT_EQ(copy.getTypeWord(), 0x14);
    EXPECT_EQ(o->getRetainCount(), 2);
    Variant copy2 = copy;
    EXPECT_EQ(o->getRetainCount(), 3);
    // Assigning a number releases the object reference copy2 held, 3 down to 2.
    copy2 = 5;
    EXPECT_EQ(o->getRetainCount(), 2);
  }
  // Only copy still owned a reference at the end of the block, so the count falls by one.
  EXPECT_EQ(o->getRetainCount(), 1);

  String text("abc");
  {
    Variant v;
    // setString borrows the text, whereas the constructor from a String owns it.
    v.setString(text);
    EXPECT_FALSE(v.isOwned());
    Variant owned(text);
    EXPECT_TRUE(owned.isOwned());
    owned.setString(text);  // re-borrowing the text it owned keeps it alive
    EXPECT_EQ(String(u"abc"), owned.asString());
  }
  EXPECT_EQ(String(u"abc"), text);
}

TEST(Variant, TextForms) {
  struct Case {
    Variant v;
    const char16_t* text;
    const char* ctext;
  } cases[] = {
      {Variant(), u"", ""},
      {Variant(-42), u"-42", "-42"},
      {Variant(0.5), u"0.5", "0.5"},
      {Variant("hi"), u"hi", "hi"},
  };
  for (Case& c : cases) {
    // The old content must be replaced even by the empty Variant, which converts successfully to
    // an empty text.
    String out("old");
    EXPECT_TRUE(c.v.toString(out));
    EXPECT_EQ(std::u16string(out.data()), c.text);
    CString cout("old");
    EXPECT_TRUE(c.v.toCString(cout));
    EXPECT_STREQ(cout.str(), c.ctext);
  }
  auto o = makeObject<Object>();
  Variant obj;
  obj.setObject(o->asUnknown());
  String out;
  obj.toString(out);
  EXPECT_EQ(std::u16string(out.data()), u"[OBJECT]");
  // obj only borrows the object, so it must not be read after this.
  o.reset();

  Variant parsed;
  parsed.fromString(String("12"));
  EXPECT_EQ(parsed.getType(), Variant::kInt);
  parsed.fromString(String("1.25"));
  EXPECT_EQ(parsed.getType(), Variant::kFloat);
  String source("Five");
  parsed.fromString(source);
  // Text that is no number stays text and is owned, so parsed does not depend on source.
  EXPECT_EQ(parsed.getTypeWord(), 0x13);
}

TEST(Variant, Equality) {
  EXPECT_EQ(Variant(1), Variant(1.0));
  // Equal to single precision, though the doubles differ.
  EXPECT_EQ(Variant(int64_t{16777217}), Variant(16777216.0));
  EXPECT_NE(Variant(1), Variant(1.5));
  Variant tagged(1);
  tagged.setTag(3);
  // The tag takes part in equality, even when the values match.
  EXPECT_NE(tagged, Variant(1));
  EXPECT_NE(Variant(std::nan("")), Variant(std::nan("")));
  EXPECT_EQ(Variant("a"), Variant("a"));
  EXPECT_NE(Variant("a"), Variant("A"));
  EXPECT_NE(Variant("1"), Variant(1));
  EXPECT_EQ(Variant(), Variant());
}

TEST(Variant, Ordering) {
  EXPECT_TRUE(Variant(2) > Variant(1));
  EXPECT_TRUE(Variant(1) < Variant(1.5));
  EXPECT_TRUE(Variant("b") > Variant("a"));
  // A non-empty text is greater than any integer; an integer is never
  // greater than a text.
  EXPECT_TRUE(Variant("a") > Variant(1000));
  EXPECT_FALSE(Variant(1000) > Variant("a"));
  EXPECT_FALSE(Variant(1000) > Variant(""));
  // A double against an empty Variant: greater exactly when positive.
  EXPECT_TRUE(Variant(0.1) > Variant());
  EXPECT_FALSE(Variant(-0.1) > Variant());
  EXPECT_TRUE(Variant() > Variant(-0.1));
  EXPECT_TRUE(Variant(-0.1) < Variant());
}

TEST(Variant, RoundFloat) {
  // Halves round away from zero on both sides.
  EXPECT_EQ(roundFloat(2.5f), 3.0f);
  EXPECT_EQ(roundFloat(-2.5f), -3.0f);
  EXPECT_EQ(roundFloat(2.4f), 2.0f);
  EXPECT_EQ(roundFloat(-0.4f), -0.0f);
}
