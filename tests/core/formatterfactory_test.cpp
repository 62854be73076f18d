/*
 * Turns specifier strings into formatters and checks what they print, scan and answer to. A
 * specifier is a name, optionally followed by a dot and a number of decimals, and by a slash and a
 * label for the low end of a range. Records added to the factory's list are consulted before the
 * core formatters, and that list is shared by the whole process, so a test that adds to it must
 * clean up.
 */
#include "core/formatters/formatterfactory.h"

#include <gtest/gtest.h>

#include <string>

#include "base/formatters/formatterregistrylist.h"
#include "core/formatters/coreformatteradapter.h"
#include "core/formatters/iformatterrange.h"
#include "core/formatters/systemformatters.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"

namespace {

// What f prints for v.
std::string print(const ObjectReference<IFormatter>& f, const Variant& v) {
  String s;
  EXPECT_TRUE(f->print(s, v));
  return toUtf8(s);
}

TEST(FormatterFactory, WrapsCoreFormattersInAnAdapter) {
  auto percent = FormatterFactory::createFormatter(CString("percent.1"));
  ASSERT_NE(percent, nullptr);
  EXPECT_STREQ(percent->getName(), "percent.1");
  EXPECT_EQ(percent->getFlags(), 0);
  EXPECT_EQ(print(percent, Variant(0.25)), "25.0 %");
  EXPECT_EQ(print(percent, Variant(int64_t(1))), "100.0 %");
  // A text that holds no number prints as zero, and print still reports success.
  EXPECT_EQ(print(percent, Variant("text")), "0.0 %");

  Variant v(7);
  // The comma is read as a decimal separator and the percentage is divided by 100: 12.5 becomes
  // 0.125. The integer 7 is replaced by a float, so the variant changes type as well.
  EXPECT_TRUE(percent->scan(v, String("12,5")));
  EXPECT_TRUE(v.isFloat());
  EXPECT_DOUBLE_EQ(v.asDouble(), 0.125);

  // A failed scan leaves the value as it was; so does an empty text.
  Variant kept(3);
  EXPECT_FALSE(percent->scan(kept, String("abc")));
  EXPECT_FALSE(percent->scan(kept, String()));
  EXPECT_EQ(kept.asInt(), 3);

  auto plain = FormatterFactory::createFormatter(CString("percent"));
  EXPECT_STREQ(plain->getName(), "percent");
}

TEST(FormatterFactory, RangeLabelsUseTheRangeSetThroughTheInterface) {
  auto gain = FormatterFactory::createFormatter(CString("percent/Off"));
  ASSERT_NE(gain, nullptr);
  auto range = queryReference<IFormatterRange>(gain.get());
  ASSERT_NE(range, nullptr);
  range->setRange(Variant(int64_t(-84)), Variant(10.0));
  // The range stays in force after this reference is gone, because both interfaces lead to the
  // same formatter.
  range.reset();
  EXPECT_EQ(print(gain, Variant(-84.0)), "Off");
  // The label covers values very close to the minimum: -83.995 is 0.005 away and still reads
  // "Off", while -83 is a full step away and prints as -83 * 100.
  EXPECT_EQ(print(gain, Variant(-83.995)), "Off");
  EXPECT_EQ(print(gain, Variant(-83.0)), "-8300 %");
}

TEST(FormatterFactory, ALongRangeSpecIsMadeOnce) {
  const char* specifier = "percent.2/a label much longer than/thirty-one characters";
  Core::FormatterRegistryList& list = Core::FormatterRegistryList::instance();
  auto first = FormatterFactory::createFormatter(CString(specifier));
  ASSERT_NE(first, nullptr);
  // Counted after the first creation, which may add an entry; only the second request has to find
  // what is already there.
  int count = list.count();
  auto second = FormatterFactory::createFormatter(CString(specifier));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.count(), count);
  EXPECT_STREQ(second->getName(), specifier);
}

TEST(FormatterFactory, UnknownNamesGiveNull) {
  for (const char* name : {"", "nothing", "/Off", "nothing/Off", "System.percent"})
    EXPECT_EQ(FormatterFactory::createFormatter(CString(name)), nullptr) << name;
}

TEST(FormatterFactory, RecordsComeBeforeCoreFormattersAndAreListedOnce) {
  // Static because the list refers to the record by address, which is also how it is removed at
  // the end.
  static const FormatterFactory shadow{
      [](const FormatterFactory& r) -> IFormatter* { return (new ValueFormatter(r.name))->asFormatter(); }, "int"};
  int before = FormatterFactory::getList().count();
  EXPECT_TRUE(FormatterFactory::add(shadow));
  // Adding the same record again reports success but leaves a single entry. A record without a
  // create function is refused.
  EXPECT_TRUE(FormatterFactory::add(shadow));
  EXPECT_EQ(FormatterFactory::getList().count(), before + 1);
  EXPECT_FALSE(FormatterFactory::add(FormatterFactory{nullptr, "x"}));

  auto made = FormatterFactory::createFormatter(CString("int"));
  ASSERT_NE(made, nullptr);
  String s("kept");
  EXPECT_FALSE(made->print(s, Variant(3)));  // the plain ValueFormatter, not the core "int"
  EXPECT_EQ(toUtf8(s), "kept");
  // Without this, later requests for "int" in the same process would still get the shadowing
  // formatter.
  FormatterFactory::getList().remove(&shadow);
}

TEST(FormatterFactory, FormattersAnswerTheirInterfacesAndCount) {
  auto made = FormatterFactory::createFormatter(CString("float"));
  void* out = nullptr;
  ASSERT_EQ(made->queryInterface(IUnknown::iid, &out), kResultOk);
  static_cast<IUnknown*>(out)->release();
  constexpr UID kOther{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(made->queryInterface(kOther, &out), kNoInterface);
  // The earlier query left a pointer in out, so this shows that a failed query overwrites it with
  // null.
  EXPECT_EQ(out, nullptr);
}

}  // namespace
