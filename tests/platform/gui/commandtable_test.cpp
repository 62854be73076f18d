#include "platform/gui/commandtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/colortext.h"

namespace {

/// A counted handler that knows one command and logs what it is offered.
class TestHandler : public ICommandTableHandler {
 public:
  TestHandler(const char* name, bool knows) : name_(name), knows_(knows) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICommandTableHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return ++count; }
  int32_t release() override { return --count; }
  bool interpretCommand(const CommandDescription& c) override {
    log.push_back(std::string(c.category) + "/" + c.name + (c.checkOnly ? "?" : "!"));
    return knows_ && name_ == c.name;
  }
  int32_t count = 1;
  std::vector<std::string> log;

 private:
  std::string name_;
  bool knows_;
};

TEST(CommandTable, ChecksAndRunsThroughHandlersInOrder) {
  TestHandler first("Other", true), second("Save", true);
  CommandTable table;  // destroyed first: it releases the handlers still listed
  ASSERT_TRUE(table.addHandler(&first));
  ASSERT_TRUE(table.addHandler(&second));
  EXPECT_FALSE(table.addHandler(&first));
  EXPECT_FALSE(table.addHandler(nullptr));
  EXPECT_EQ(first.count, 2);

  CommandDescription save{"File", "Save", nullptr, false};
  EXPECT_TRUE(table.runCommand(save, ICommandTable::kCheck));
  EXPECT_TRUE(table.runCommand(save, ICommandTable::kExecute));
  EXPECT_EQ(second.log, (std::vector<std::string>{"File/Save?", "File/Save!"}));
  EXPECT_EQ(first.log.size(), 2u);

  CommandDescription unknown{"File", "Nothing", nullptr, true};
  EXPECT_FALSE(table.runCommand(unknown, ICommandTable::kCheck));
  EXPECT_TRUE(table.runCommand(unknown, ICommandTable::kExecute));  // executing always reports true
  EXPECT_FALSE(table.runCommand(save, 7));

  EXPECT_TRUE(table.removeHandler(&first));
  EXPECT_FALSE(table.removeHandler(&first));
  EXPECT_EQ(first.count, 1);
  CommandDescription nulls{nullptr, nullptr, nullptr, false};
  table.runCommand(nulls, ICommandTable::kCheck);
  EXPECT_EQ(second.log.back(), "/?");
}

TEST(CommandTable, ProcessTableIsOneObject) {
  EXPECT_EQ(GetCommandTable(), static_cast<ICommandTable*>(&CommandTable::instance()));
}

TEST(ColorText, WritesAndReadsHexTexts) {
  char text[32];
  EXPECT_EQ(ColorToText(0xFF000000u, text, sizeof text, 0), 9);
  EXPECT_STREQ(text, "#000000FF");
  ColorToText(0xFF0080FFu, text, sizeof text, kColorTextShort);
  EXPECT_STREQ(text, "#FF8000");
  ColorToText(0x80563412u, text, sizeof text, kColorTextShort);
  EXPECT_STREQ(text, "#12345680");
  char small[4];
  EXPECT_EQ(ColorToText(0x80563412u, small, sizeof small, 0), 3);
  EXPECT_STREQ(small, "#12");
  EXPECT_EQ(ColorToText(0, nullptr, 10, 0), 0);

  struct Case {
    const char* text;
    bool ok;
    uint32_t color;
  } cases[] = {
      {"#FF8000", true, 0xFF0080FFu},
      {" #12345680 ", true, 0x80563412u},
      {"#ff8000", true, 0xFF0080FFu},
      {"#FF80", false, 0},
      {"#FF8000F", false, 0},
      {"FF8000", false, 0},
      {"#FF8000 x", false, 0},
      {"#GG8000", false, 0},
      {"", false, 0},
      {"#1234567890", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t out = 0xDEADBEEF;
    EXPECT_EQ(ColorFromText(out, c.text), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.color : 0xDEADBEEF) << c.text;
  }
  uint32_t out = 1;
  EXPECT_FALSE(ColorFromText(out, nullptr));
  std::string longText(600, ' ');
  longText += "#FF8000";
  EXPECT_FALSE(ColorFromText(out, longText.c_str()));
}

}  // namespace
