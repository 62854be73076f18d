/*
 * Checks that UIDs survive the trip to text and back, that translated strings look themselves up
 * once, and that debug output reaches an installed handler. The UID tests use one fixed value and
 * a run of freshly created ones. The translation test installs a stack-allocated Table that logs
 * each lookup it receives, and the debug test installs capture, which sorts lines into a Captured
 * struct passed as context. Table and handler are shared state, so both tests set them back to
 * null before their locals die.
 */
#include "platform/text/uid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/debug.h"
#include "core/object/translatedstring.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "platform/system/systemlibrary.h"
#include "platform/text/textlibrary.h"

namespace {
constexpr UID kSample{0x2E726012, 0x522C, 0x4108, 0x98, 0x62, 0x0C, 0xD5, 0x71, 0x79, 0x52, 0x49};
}

TEST(UID, TextFormRoundTrip) {
  CString text;
  kSample.toCString(text);
  EXPECT_STREQ(text.str(), "{2E726012-522C-4108-9862-0CD571795249}");
  UID back;
  ASSERT_TRUE(back.fromCString(text.str()));
  EXPECT_EQ(back, kSample);

  for (int i = 0; i < 16; ++i) {
    UID u;
    ASSERT_EQ(CreateUID(u), kResultOk);
    String s;
    u.toString(s);
    UID parsed;
    ASSERT_TRUE(parsed.fromString(s));
    EXPECT_EQ(parsed, u);
  }
  String created = UID::createString();
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(created.length(), 38);
}

TEST(UID, Scanning) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"{2e726012-522c-4108-9862-0cd571795249}", true},  // lower case
      {"{2E726012-522C-4108-9862-0CD571795249", true},   // no closing brace
      {"{2E726012-522C-4108-9862-0CD571795249}trailing", true},
      {"2E726012-522C-4108-9862-0CD571795249}", false},  // no opening brace
      {"{2E726012-522C-4108-9862-0CD5717952", false},    // a field missing
      {"{zz726012-522C-4108-9862-0CD571795249}", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    // Starts from a recognisable non-zero value, so a failed parse that wrote only some fields
    // would show up in the comparison with before.
    UID u{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    UID before = u;
    EXPECT_EQ(u.fromCString(c.text), c.ok) << (c.text ? c.text : "null");
    EXPECT_EQ(u, c.ok ? kSample : before) << (c.text ? c.text : "null");
  }
  // Fields wider than their width: data2 and data3 keep their low bits of
  // what was read, and nothing beyond the UID is written.
  UID wide;
  ASSERT_TRUE(wide.fromCString("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"));
  EXPECT_EQ(wide.data1, 0xFFFFFFFFu);
  EXPECT_EQ(wide.data2, 0xFFFF);
  EXPECT_EQ(wide.data4[7], 0xFF);
}

namespace {

struct Table final : ITranslationTable {
  std::vector<std::string> asked;
  const char* knows = nullptr;
  const char* answer = nullptr;
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  tresult getText(IString** out, const char* scope, const char* key) override {
    // Logs scope and key as "scope/key", with a null scope logged as empty, so a test can check
    // both what was asked and how often.
    asked.push_back(std::string(scope ? scope : "") + "/" + key);
    *out = nullptr;
    if (!knows || std::string(knows) != key) return kResultFalse;
    *out = CreateStringFromCString(TextEncoding::UTF8, answer);
    return kResultOk;
  }
};

}  // namespace

TEST(TranslatedString, LooksUpOnce) {
  TranslatedString step("MultiProgress", "Step %(1) of %(2)");
  TranslatedString plain(nullptr, "Options");
  TranslatedString missing("X", "Unknown");
  Table main, second;
  main.knows = "Step %(1) of %(2)";
  main.answer = "Schritt %(1) von %(2)";
  second.knows = "Unknown";
  second.answer = "Fallback";
  TranslatedString::setTable(&main);
  EXPECT_EQ(std::u16string(step.getText().data()), u"Schritt %(1) von %(2)");
  step.getText();
  // Two getText calls led to a single lookup: the string keeps its translation after the first.
  EXPECT_EQ(main.asked.size(), 1u);
  // A table passed to getText is asked in place of, or after, the installed one, which has no
  // entry for this key.
  EXPECT_EQ(std::u16string(missing.getText(&second).data()), u"Fallback");
  EXPECT_EQ(second.asked, (std::vector<std::string>{"X/Unknown"}));
  TranslatedString::setTable(nullptr);
  // With no table installed the source text itself comes back.
  EXPECT_EQ(std::u16string(plain.getText().data()), u"Options");
}

namespace {
struct Captured {
  std::vector<std::string> printed;
  std::vector<std::string> warnings;
  const void* module = nullptr;
};
void capture(int kind, const void* module, const char* text, void* context) {
  auto* c = static_cast<Captured*>(context);
  (kind == 0 ? c->printed : c->warnings).push_back(text);
  // Only kind 1, the warnings, records the module pointer.
  if (kind == 1) c->module = module;
}
}  // namespace

TEST(Debug, WarningsAndLines) {
  Captured c;
  SetDebugOutputHandler(&capture, &c);
  debugPrint("value %d\n", 5);
  debugWarning("disk %s\n\n", "full");
  std::string longText(5000, 'x');
  debugPrint("%s", longText.c_str());
  // Removed before the ASSERT below, which may return early and leave the handler pointing at a
  // dead Captured.
  SetDebugOutputHandler(nullptr, nullptr);
  ASSERT_EQ(c.printed.size(), 3u);
  EXPECT_EQ(c.printed[0], "value 5\n");
  // One warning arrives twice: as a printed line with prefix and newlines, and as a kind 1 message
  // with its trailing newlines cut.
  EXPECT_EQ(c.printed[1], "### Warning: disk full\n\n");
  // Output is cut at 4095 characters, so the 5000 character text loses its last 905.
  EXPECT_EQ(c.printed[2].size(), 4095u);
  EXPECT_EQ(c.warnings, (std::vector<std::string>{"disk full"}));
  EXPECT_NE(c.module, nullptr);
}
