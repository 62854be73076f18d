/*
 * Checks that StringTable replaces $NAME variables in a text, both directly through expand and on
 * the way through getText.
 */
#include "platform/system/locale/stringtable.h"

#include <gtest/gtest.h>

#include "platform/text/istring.h"

TEST(StringTable, FillsInTheVariables) {
  // The name "bad name" holds a space and the last name is empty, so neither can be used as a
  // variable: "$bad name" and a lone "$" come out unchanged.
  auto* table = new StringTable(
      {{"APPNAME", u"Dovrin Control"}, {"APP", u"short"}, {"COPYYEAR", u"2020"}, {"bad name", u"x"}, {"", u"y"}});
  struct Case {
    const char16_t* text;
    const char16_t* expanded;
  } cases[] = {
      {u"Do you want to restart $APPNAME now?", u"Do you want to restart Dovrin Control now?"},
      {u"$APP and $APPNAME", u"short and Dovrin Control"},  // the longest name wins
      {u"(c) $COPYYEAR$COPYYEAR", u"(c) 20202020"},
      {u"$UNKNOWN costs $5", u"$UNKNOWN costs $5"},
      {u"$bad name", u"$bad name"},
      {u"ends with $", u"ends with $"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(table->expand(c.text), c.expanded);

  IString* out = nullptr;
  ASSERT_EQ(table->getText(&out, "Application", "An instance of $APPNAME is already running."), kResultOk);
  EXPECT_EQ(std::u16string(out->data()), u"An instance of Dovrin Control is already running.");
  out->release();
  EXPECT_EQ(table->getText(&out, nullptr, "\xC3"), kInvalidArgument);  // not UTF-8
  // The pointer still held the released text from before, so this shows that a failed call clears
  // it and leaves the caller nothing to release.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(table->getText(&out, nullptr, nullptr), kInvalidArgument);
  EXPECT_EQ(table->getText(nullptr, nullptr, "x"), kInvalidArgument);
  table->release();
}
