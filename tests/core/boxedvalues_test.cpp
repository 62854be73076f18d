/*
 * Covers the boxes that carry a UID, variant, text, date or formatter as an object: equality,
 * order, hashing, text forms, ownership and scripted calls. Values go in through constructors,
 * properties or a value interface and are read back through a different way where there is one. A
 * recurring check is that an unhandled call or a failed conversion leaves its output alone, shown
 * by giving the output a known value first. Some tests create their boxes through the process-wide
 * class registry, so they need the classes to be registered there.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/boxed/boxeddatetime.h"
#include "core/boxed/boxedformatter.h"
#include "core/boxed/boxedstring.h"
#include "core/boxed/boxeduid.h"
#include "core/boxed/boxedvariant.h"
#include "core/formatters/formatterfactory.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"

namespace {

// The return value says only that the method was recognised with this argument. What it answered,
// including a plain "no", is in result.
bool invoke(Object& target, const char* method, const Variant& arg, Variant& result) {
  Message message{CString(method), arg};
  return target.invokeMethod(result, message);
}

// The variant is not asked to share the object, so the caller's reference has to last as long as
// the argument.
Variant objectArg(Object& o) {
  Variant v;
  v.setObject(static_cast<IObject*>(&o));
  return v;
}

constexpr UID kSome{0x12345678, 0x9ABC, 0xDEF0, 1, 2, 3, 4, 5, 6, 7, 8};

TEST(BoxedUID, EqualsMethodWithObjectsAndTexts) {
  // The cast is unchecked and relies on "UID" being registered for this very class.
  auto box = staticReferenceCast<Boxed::UID>(ClassRegistry::instance().createObject("UID"));
  ASSERT_NE(box.get(), nullptr);
  EXPECT_TRUE(box->getUID().isNull());

  Variant result;
  EXPECT_TRUE(invoke(*box, "equals", Variant("{00000000-0000-0000-0000-000000000000}"), result));
  EXPECT_TRUE(result.isInt());
  EXPECT_EQ(result.asInt(), 1);
  // Text that does not parse gives 0 although the box holds the null UID, so a failed parse is not
  // taken for a null value.
  EXPECT_TRUE(invoke(*box, "equals", Variant("not a uid"), result));
  EXPECT_EQ(result.asInt(), 0);

  auto same = makeObject<Boxed::UID>(kSome);
  auto other = makeObject<Boxed::UID>(kSome);
  EXPECT_TRUE(invoke(*same, "equals", objectArg(*other), result));
  EXPECT_EQ(result.asInt(), 1);
  EXPECT_TRUE(invoke(*box, "equals", objectArg(*other), result));
  EXPECT_EQ(result.asInt(), 0);
  Variant nullObject;
  nullObject.setObject(nullptr);
  EXPECT_TRUE(invoke(*box, "equals", nullObject, result));
  EXPECT_EQ(result.asInt(), 0);

  // Numbers and empty values are not handled at all, in contrast to the null object above, which
  // gives 0. Method names are case-sensitive.
  Variant untouched(42);
  EXPECT_FALSE(invoke(*box, "equals", Variant(5), untouched));
  EXPECT_FALSE(invoke(*box, "equals", Variant(), untouched));
  EXPECT_FALSE(invoke(*box, "Equals", Variant("x"), untouched));
  EXPECT_EQ(untouched.asInt(), 42);
}

TEST(BoxedUID, TextHashAndInterface) {
  auto box = makeObject<Boxed::UID>(kSome);
  String s;
  EXPECT_TRUE(box->toString(s));
  EXPECT_EQ(toUtf8(s), "{12345678-9ABC-DEF0-0102-030405060708}");
  // The argument is the table size, and the result lies from 0 to size - 1. A size of 0 gives 0
  // instead of a remainder by zero.
  EXPECT_EQ(box->hash(0), 0);
  auto same = makeObject<Boxed::UID>(kSome);
  EXPECT_EQ(box->hash(101), same->hash(101));
  EXPECT_GE(box->hash(101), 0);
  EXPECT_LT(box->hash(101), 101);

  // The interface works on the same box, so the value set through it is the one read back. The
  // output starts as kSome, which makes a null result proof that it was written.
  auto access = queryReference<IBoxedUID>(box->asUnknown());
  ASSERT_NE(access, nullptr);
  access->setValue(UID());
  UID out = kSome;
  access->getValue(out);
  EXPECT_TRUE(out.isNull());
}

// Values compare by content across number types, so 2 and 2.0 are equal and compare as 0.
// Otherwise the order is -1 or 1.
TEST(BoxedVariant, EqualityAndOrder) {
  auto two = makeObject<Boxed::Variant>(Variant(2));
  auto ten = makeObject<Boxed::Variant>(Variant(10));
  auto twoAsDouble = makeObject<Boxed::Variant>(Variant(2.0));
  EXPECT_EQ(two->compare(*ten), -1);
  EXPECT_EQ(ten->compare(*two), 1);
  EXPECT_EQ(two->compare(*twoAsDouble), 0);
  EXPECT_TRUE(two->equals(*twoAsDouble));
  EXPECT_FALSE(two->equals(*ten));

  // Object values compare through the objects' own equals.
  auto a = makeObject<Boxed::UID>(kSome);
  auto b = makeObject<Boxed::UID>(kSome);
  auto holdsA = makeObject<Boxed::Variant>(objectArg(*a));
  auto holdsB = makeObject<Boxed::Variant>(objectArg(*b));
  EXPECT_TRUE(holdsA->equals(*holdsB));

  // Against another class: identity and address order.
  auto s = makeObject<Boxed::String>();
  EXPECT_FALSE(two->equals(*s));
  // Which box lies first in memory is not fixed, so only a non-zero answer can be expected here.
  EXPECT_NE(two->compare(*s), 0);  // address order
  EXPECT_EQ(two->compare(*two), 0);
}

TEST(BoxedVariant, TextFormsAndTitles) {
  auto number = makeObject<Boxed::Variant>(Variant(7));
  String s;
  EXPECT_TRUE(number->toString(s));
  EXPECT_EQ(toUtf8(s), "7");

  auto uid = makeObject<Boxed::UID>(kSome);
  auto holdsUid = makeObject<Boxed::Variant>(objectArg(*uid));
  EXPECT_TRUE(holdsUid->toString(s));
  EXPECT_EQ(toUtf8(s), "{12345678-9ABC-DEF0-0102-030405060708}");

  // The title replaces the text form but takes no part in equality. Cloning gives a plain variant
  // box without the title, so the clone prints "3" and still equals the titled one.
  auto titled = makeObject<Boxed::VariantWithTitle>(Variant(3), String("Three"));
  EXPECT_TRUE(titled->toString(s));
  EXPECT_EQ(toUtf8(s), "Three");
  EXPECT_TRUE(titled->isClass(&Boxed::Variant::kClassInfo));
  auto clone = adoptReference<Object>(titled->clone());
  EXPECT_TRUE(clone->isClass(&Boxed::Variant::kClassInfo));
  EXPECT_TRUE(clone->toString(s));
  EXPECT_EQ(toUtf8(s), "3");
  EXPECT_TRUE(clone->equals(*titled));
}

// Follows the count of one UID object. The box and its clone each add a reference to the shared
// value, and when the block ends the count is back where it started.
TEST(BoxedVariant, OwnershipOfTheHeldValue) {
  auto uid = makeObject<Boxed::UID>(kSome);
  Variant owned;
  owned.setObject(static_cast<IObject*>(uid.get()));
  owned.share();
  int32_t before = uid->getRetainCount();
  {
    auto box = makeObject<Boxed::Variant>(owned);
    EXPECT_EQ(uid->getRetainCount(), before + 1);
    auto copy = adoptReference<Object>(box->clone());
    EXPECT_EQ(uid->getRetainCount(), before + 2);

    auto access = queryReference<IBoxedVariant>(box->asUnknown());
    ASSERT_NE(access, nullptr);
    Variant out;
    access->getValue(out);
    EXPECT_EQ(out.asObject(), owned.asObject());
    access->setValue(Variant(5));
    access.reset();
    // The box gave up its reference when it was set to 5. The clone holds one and out, filled by
    // getValue before that, holds the other.
    EXPECT_EQ(uid->getRetainCount(), before + 2);
  }
  EXPECT_EQ(uid->getRetainCount(), before);
}

// Against a variant box the comparison uses the variant's string value, which is not the same as
// its printed form: the integer 7 counts as empty text, so it equals the empty box and not "7".
TEST(BoxedString, EqualsTextsAndVariantTexts) {
  auto empty = makeObject<Boxed::String>();
  auto seven = makeObject<Boxed::String>(String("7"));
  auto integer = makeObject<Boxed::Variant>(Variant(7));
  auto textSeven = makeObject<Boxed::Variant>(Variant("7"));
  EXPECT_TRUE(empty->equals(*integer));  // an integer's text value is empty
  EXPECT_FALSE(seven->equals(*integer));
  EXPECT_TRUE(seven->equals(*textSeven));
  auto alsoSeven = makeObject<Boxed::String>(String("7"));
  EXPECT_TRUE(seven->equals(*alsoSeven));
  EXPECT_EQ(seven->compare(*empty), 1);
  EXPECT_EQ(empty->compare(*seven), -1);
  EXPECT_EQ(seven->hash(64), alsoSeven->hash(64));
  EXPECT_EQ(seven->hash(0), 0);
  String s;
  EXPECT_TRUE(seven->toString(s));
  EXPECT_EQ(toUtf8(s), "7");
}

// A date made by the registry starts at 1 January 1900, midnight, not at all zeros. Each field can
// be read as an integer under its own case-sensitive name.
TEST(BoxedDateTime, FactoryValueAndProperties) {
  ObjectReference<Object> date = ClassRegistry::instance().createObject("DateTime");
  ASSERT_NE(date.get(), nullptr);
  struct Case {
    const char* name;
    int value;
  } cases[] = {{"year", 1900}, {"month", 1}, {"day", 1}, {"hour", 0}, {"minute", 0}, {"second", 0}, {"ms", 0}};
  for (const Case& c : cases) {
    Variant v;
    EXPECT_TRUE(date->getProperty(v, CString(c.name))) << c.name;
    EXPECT_TRUE(v.isInt());
    EXPECT_EQ(v.asInt(), c.value) << c.name;
  }
  Variant seconds;
  Message toSeconds{CString("toSeconds")};
  ASSERT_TRUE(date->invokeMethod(seconds, toSeconds));
  // Each month counts as 31 days and years as 12 months: (22800 + 1 - 13) * 31 + 1 is 706429 days,
  // or 61035465600 seconds. That is beyond 32 bits, so the result has to be read as a 64-bit
  // value.
  EXPECT_EQ(seconds.asInt64(), int64_t((1900 * 12 + 1 - 13) * 31 + 1) * 86400);

  EXPECT_TRUE(date->setProperty(CString("hour"), Variant(25.9)));  // no range check
  Variant v;
  date->getProperty(v, CString("hour"));
  EXPECT_EQ(v.asInt(), 25);
  EXPECT_FALSE(date->setProperty(CString("week"), Variant(1)));
  EXPECT_FALSE(date->getProperty(v, CString("Year")));
}

// The second count orders dates but is no calendar distance. With 31 days to each month, day 0 of
// February equals 31 January, and from 28 February to 1 March it counts 31 + 1 - 28 = 4 days.
// Milliseconds are left out, so two times that differ only in them are equal.
TEST(BoxedDateTime, SecondCountsCompareDates) {
  // The DateTime parameter lets the calls below pass plain braced lists. The new object's first
  // reference is taken over by adoptReference, which adds none.
  auto box = [](DateTime d) { return new Boxed::DateTime(d); };
  auto jan31 = adoptReference<Boxed::DateTime>(box({2024, 1, 31, 0, 0, 0, 0}));
  auto feb0 = adoptReference<Boxed::DateTime>(box({2024, 2, 0, 0, 0, 0, 0}));
  auto feb28 = adoptReference<Boxed::DateTime>(box({2024, 2, 28, 0, 0, 0, 0}));
  auto mar1 = adoptReference<Boxed::DateTime>(box({2024, 3, 1, 0, 0, 0, 0}));
  auto mar1ms = adoptReference<Boxed::DateTime>(box({2024, 3, 1, 0, 0, 0, 999}));
  EXPECT_TRUE(jan31->equals(*feb0));
  EXPECT_EQ(jan31->compare(*feb0), 0);
  EXPECT_EQ(Boxed::DateTime::secondCount(mar1->getDateTime()) - Boxed::DateTime::secondCount(feb28->getDateTime()),
            4 * 86400);
  EXPECT_TRUE(mar1->equals(*mar1ms));
  EXPECT_EQ(mar1->compare(*mar1ms), 0);
  EXPECT_EQ(feb28->compare(*mar1), -1);
  EXPECT_EQ(mar1->compare(*feb28), 1);
  // Month 1 of year 1 gives 12 + 1 - 13 = 0 months, so only day 1 and one second remain.
  EXPECT_EQ(Boxed::DateTime::secondCount({1, 1, 1, 0, 0, 1, 0}), 86400 + 1);
  // Extreme fields wrap instead of overflowing.
  Boxed::DateTime::secondCount({2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 0});
}

// Passing the box as an object argument is enough for the formatter to find the date in it.
// Milliseconds are not printed, and a date part of zeros is left out.
TEST(BoxedDateTime, TheDateTimeFormatterReadsIt) {
  auto date = makeObject<Boxed::DateTime>(DateTime{2021, 3, 7, 9, 5, 0, 42});
  ObjectReference<IFormatter> f = FormatterFactory::createFormatter(CString("System.DateTime"));
  ASSERT_NE(f, nullptr);
  String s;
  EXPECT_TRUE(f->print(s, objectArg(*date)));
  EXPECT_EQ(toUtf8(s), "2021-03-07 09:05:00");
  date->setValue(DateTime{0, 0, 0, 23, 59, 1, 0});
  EXPECT_TRUE(f->print(s, objectArg(*date)));
  EXPECT_EQ(toUtf8(s), "23:59:01");  // no date: no blank either
}

TEST(BoxedFormatter, ForwardsToItsFormatter) {
  ObjectReference<IFormatter> percent = FormatterFactory::createFormatter(CString("System.Percent"));
  ASSERT_NE(percent, nullptr);
  auto box = makeObject<Boxed::Formatter>(percent.get());
  // The box must hold its own reference, since the calls below come after the test has dropped its
  // one.
  percent.reset();
  EXPECT_EQ(box->getFlags(), 1);
  EXPECT_STREQ(box->getName(), "System.Percent");

  Variant result;
  ASSERT_TRUE(invoke(*box, "print", Variant(0.5), result));
  EXPECT_TRUE(result.isString());
  EXPECT_TRUE(result.isOwned());
  EXPECT_EQ(toUtf8(result.asString()), "50%");
  // Scanning reverses printing: "25%" becomes 0.25, just as 0.5 became "50%".
  ASSERT_TRUE(invoke(*box, "scan", Variant("25%"), result));
  EXPECT_DOUBLE_EQ(result.asDouble(), 0.25);
  // The formatter's own failure is not looked at: the empty value comes back.
  ASSERT_TRUE(invoke(*box, "scan", Variant(3), result));
  EXPECT_TRUE(result.isEmpty());
  EXPECT_FALSE(invoke(*box, "format", Variant(1), result));

  // The clone shares the formatter; the box answers IFormatter.
  auto clone = adoptReference<Object>(box->clone());
  // Compares pointers: cloning makes a new box around the same formatter, not a second formatter.
  EXPECT_EQ(static_cast<Boxed::Formatter*>(clone.get())->getFormatter(), box->getFormatter());
  auto asFormatter = queryReference<IFormatter>(clone->asUnknown());
  ASSERT_NE(asFormatter, nullptr);
  String s;
  EXPECT_TRUE(asFormatter->print(s, Variant(0.125)));
  // 0.125 is 12.5 percent, which is printed without decimals and rounded up to 13.
  EXPECT_EQ(toUtf8(s), "13%");
}

// A box without a formatter has neutral answers: flags 0, an empty name, and false from print and
// scan with the output untouched. The scripted calls are then not handled, unlike a failed scan
// with a formatter present, which is handled and gives an empty value.
TEST(BoxedFormatter, WithoutFormatterAnswersFalse) {
  // Created through its class info, because the registry does not know this class and could not
  // make it by name.
  ObjectReference<Object> made = Boxed::Formatter::kClassInfo.createObject();
  Boxed::Formatter* box = static_cast<Boxed::Formatter*>(made.get());
  EXPECT_EQ(ClassRegistry::instance().findClass("Boxed::Formatter"), nullptr);
  EXPECT_EQ(box->getFormatter(), nullptr);
  EXPECT_EQ(box->getFlags(), 0);
  EXPECT_STREQ(box->getName(), "");
  String s("kept");
  EXPECT_FALSE(box->print(s, Variant(1)));
  EXPECT_EQ(toUtf8(s), "kept");
  Variant v(4);
  EXPECT_FALSE(box->scan(v, String("5")));
  EXPECT_EQ(v.asInt(), 4);
  EXPECT_FALSE(invoke(*box, "print", Variant(1), v));
  EXPECT_FALSE(invoke(*box, "scan", Variant("1"), v));
  EXPECT_EQ(v.asInt(), 4);
}

// Stored names are the short keys and differ from the names in the class info, which the registry
// does not find. Changing a key would break lookups by that name.
TEST(BoxedValues, RegisteredUnderTheirPersistentNames) {
  ClassRegistry& registry = ClassRegistry::instance();
  struct Case {
    const char* key;
    const ClassInfo* info;
  } cases[] = {{"UID", &Boxed::UID::kClassInfo},
               {"Variant", &Boxed::Variant::kClassInfo},
               {"String", &Boxed::String::kClassInfo},
               {"DateTime", &Boxed::DateTime::kClassInfo}};
  for (const Case& c : cases) {
    EXPECT_EQ(registry.findClass(c.key), c.info) << c.key;
    EXPECT_EQ(registry.findClass(c.info->getName()), nullptr) << c.key;
  }
  ObjectReference<Object> v = registry.createObject("Variant");
  Variant value;
  static_cast<Boxed::Variant*>(v.get())->getValue(value);
  // A variant box made by the registry starts as the integer 0, not as an empty value.
  EXPECT_TRUE(value.isInt());
  EXPECT_EQ(value.asInt(), 0);
}

}  // namespace
