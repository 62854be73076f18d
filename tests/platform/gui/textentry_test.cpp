// The text entry service: headless it is answered from the AnswerScript and
// never agrees on its own; a display's presenter shows it unless an answer is
// queued; a secret entry's text is never recorded.

#include "platform/gui/services/textentry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"

namespace {

ITextEntry* makeEntry() {
  ITextEntry* entry = nullptr;
  EXPECT_EQ(GetPlugInManager()->createInstance(ITextEntry::kClassId, ITextEntry::iid, reinterpret_cast<void**>(&entry)),
            kResultOk);
  return entry;
}

/// Answers as a person would, and keeps what it was shown.
class FakePresenter final : public ITextEntryPresenter {
 public:
  bool runTextEntry(const std::string& title, const std::string& prompt, bool secret, std::string& text) override {
    shown = title + "|" + prompt + "|" + text + (secret ? "|secret" : "");
    if (!confirm) return false;
    text = typed;
    return true;
  }
  bool confirm = true;
  std::string typed;
  std::string shown;
};

TEST(TextEntry, HeadlessAnswersComeFromTheScriptAndNoAnswerIsCancel) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  const struct {
    bool queued;
    const char* answer;
    bool confirmed;
    std::u16string text;  // after the run
  } cases[] = {
      {true, "B\xC3\xBChne 2", true, u"B\u00FChne 2"},  // UTF-8 in, UTF-16 out
      {true, "", true, u""},                            // an empty text is a confirmed empty text
      {false, "", false, u"Hall"},                      // nobody answers: canceled, the proposal stays
      {true, "\xC3", false, u"Hall"},                   // malformed UTF-8 is refused, nothing taken
  };
  for (const auto& c : cases) {
    ITextEntry* entry = makeEntry();
    ASSERT_NE(entry, nullptr);
    entry->setTitle(u"Rename");
    entry->setPrompt(u"New name:");
    entry->setText(u"Hall");
    if (c.queued) script.pushText("enterText", c.answer);
    EXPECT_EQ(entry->run(), c.confirmed) << c.answer;
    EXPECT_EQ(std::u16string(entry->getText()), c.text) << c.answer;
    entry->release();
  }
  EXPECT_TRUE(script.wasAsked("enterText: Rename: New name:"));
  script.clear();
}

TEST(TextEntry, ASecretIsNeverRecorded) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  ITextEntry* entry = makeEntry();
  ASSERT_NE(entry, nullptr);
  entry->setTitle(u"Wi-Fi");
  entry->setPrompt(u"Password:");
  entry->setSecret(true);
  script.pushText("enterText", "hunter2");
  ASSERT_TRUE(entry->run());
  EXPECT_EQ(std::u16string(entry->getText()), u"hunter2");
  for (const std::string& asked : script.asked()) EXPECT_EQ(asked.find("hunter2"), std::string::npos) << asked;
  EXPECT_TRUE(script.wasAsked("enterText: Wi-Fi: Password:"));
  entry->release();
  script.clear();
}

TEST(TextEntry, APresenterShowsItUnlessAnAnswerIsQueued) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  FakePresenter presenter;
  TextEntry::setPresenter(&presenter);
  ITextEntry* entry = makeEntry();
  ASSERT_NE(entry, nullptr);
  entry->setTitle(u"Rename");
  entry->setPrompt(u"New name:");
  entry->setText(u"Hall");
  entry->setSecret(true);

  presenter.typed = "Stage";
  ASSERT_TRUE(entry->run());
  EXPECT_EQ(presenter.shown, "Rename|New name:|Hall|secret");
  EXPECT_EQ(std::u16string(entry->getText()), u"Stage");
  EXPECT_TRUE(script.asked().empty()) << "shown, not asked";

  presenter.confirm = false;
  presenter.shown.clear();
  EXPECT_FALSE(entry->run());
  EXPECT_EQ(std::u16string(entry->getText()), u"Stage") << "cancel keeps the text";

  script.pushText("enterText", "Queued");
  presenter.shown.clear();
  ASSERT_TRUE(entry->run());
  EXPECT_EQ(std::u16string(entry->getText()), u"Queued");
  EXPECT_TRUE(presenter.shown.empty()) << "a queued answer is taken without showing anything";

  TextEntry::setPresenter(nullptr);
  entry->release();
  script.clear();
}

}  // namespace
