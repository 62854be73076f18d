#include "core/formatters/formatterfactory.h"

#include <gtest/gtest.h>

#include <string>

#include "base/formatters/formatterregistrylist.h"
#include "core/formatters/coreformatteradapter.h"
#include "core/formatters/iformatterrange.h"
#include "core/formatters/systemformatters.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

std::string text(const String& s) {
  char buffer[512];
  s.toCString(TextEncoding::UTF8, buffer, sizeof buffer);
  return buffer;
}

// Holds a created formatter's reference for one test.
struct Made {
  explicit Made(const char* name) : f(FormatterFactory::createFormatter(CString(name))) {}
  ~Made() {
    if (f) f->release();
  }
  std::string print(const Variant& v) const {
    String s;
    EXPECT_TRUE(f->print(s, v));
    return text(s);
  }
  IFormatter* f;
};

TEST(FormatterFactory, WrapsCoreFormattersInAnAdapter) {
  Made percent("percent.1");
  ASSERT_NE(percent.f, nullptr);
  EXPECT_STREQ(percent.f->getName(), "percent.1");
  EXPECT_EQ(percent.f->getFlags(), 0);
  EXPECT_EQ(percent.print(Variant(0.25)), "25.0 %");
  EXPECT_EQ(percent.print(Variant(int64_t(1))), "100.0 %");
  EXPECT_EQ(percent.print(Variant("text")), "0.0 %");

  Variant v(7);
  EXPECT_TRUE(percent.f->scan(v, String("12,5")));
  EXPECT_TRUE(v.isFloat());
  EXPECT_DOUBLE_EQ(v.asDouble(), 0.125);

  // A failed scan leaves the value as it was; so does an empty text.
  Variant kept(3);
  EXPECT_FALSE(percent.f->scan(kept, String("abc")));
  EXPECT_FALSE(percent.f->scan(kept, String()));
  EXPECT_EQ(kept.asInt(), 3);

  Made plain("percent");
  EXPECT_STREQ(plain.f->getName(), "percent");
}

TEST(FormatterFactory, RangeLabelsUseTheRangeSetThroughTheInterface) {
  Made gain("percent/Off");
  ASSERT_NE(gain.f, nullptr);
  IFormatterRange* range = queryInterfaceOf<IFormatterRange>(gain.f);
  ASSERT_NE(range, nullptr);
  range->setRange(Variant(int64_t(-84)), Variant(10.0));
  range->release();
  EXPECT_EQ(gain.print(Variant(-84.0)), "Off");
  EXPECT_EQ(gain.print(Variant(-83.995)), "Off");
  EXPECT_EQ(gain.print(Variant(-83.0)), "-8300 %");
}

TEST(FormatterFactory, ALongRangeSpecIsMadeOnce) {
  const char* specifier = "percent.2/a label much longer than/thirty-one characters";
  Core::FormatterRegistryList& list = Core::FormatterRegistryList::instance();
  Made first(specifier);
  ASSERT_NE(first.f, nullptr);
  int count = list.count();
  Made second(specifier);
  ASSERT_NE(second.f, nullptr);
  EXPECT_EQ(list.count(), count);
  EXPECT_STREQ(second.f->getName(), specifier);
}

TEST(FormatterFactory, UnknownNamesGiveNull) {
  for (const char* name : {"", "nothing", "/Off", "nothing/Off", "System.percent"})
    EXPECT_EQ(FormatterFactory::createFormatter(CString(name)), nullptr) << name;
}

TEST(FormatterFactory, RecordsComeBeforeCoreFormattersAndAreListedOnce) {
  static const FormatterFactory shadow{
      [](const FormatterFactory& r) -> IFormatter* { return (new ValueFormatter(r.name))->asFormatter(); }, "int"};
  int before = FormatterFactory::getList().count();
  EXPECT_TRUE(FormatterFactory::add(shadow));
  EXPECT_TRUE(FormatterFactory::add(shadow));
  EXPECT_EQ(FormatterFactory::getList().count(), before + 1);
  EXPECT_FALSE(FormatterFactory::add(FormatterFactory{nullptr, "x"}));

  Made made("int");
  ASSERT_NE(made.f, nullptr);
  String s("kept");
  EXPECT_FALSE(made.f->print(s, Variant(3)));  // the plain ValueFormatter, not the core "int"
  EXPECT_EQ(text(s), "kept");
  FormatterFactory::getList().remove(&shadow);
}

TEST(FormatterFactory, FormattersAnswerTheirInterfacesAndCount) {
  Made made("float");
  void* out = nullptr;
  ASSERT_EQ(made.f->queryInterface(IUnknown::iid, &out), kResultOk);
  static_cast<IUnknown*>(out)->release();
  constexpr UID kOther{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(made.f->queryInterface(kOther, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
