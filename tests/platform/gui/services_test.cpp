/*
 * Runs the GUI services and the alert without a desktop, where requests are answered from queued
 * values or by a default. The service singletons share one AnswerScript, which both supplies
 * answers and records what was asked, and unopened URLs and alert texts go to the Console. That
 * state outlives a test, so each test clears what it reads before it starts.
 */
#include <gtest/gtest.h>

#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/clipboard.h"
#include "platform/gui/services/desktop.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/gui/services/systemshell.h"
#include "platform/gui/services/windowmanager.h"
#include "platform/system/kernel/console.h"

TEST(HeadlessServices, DefaultsAgreeToNothingAndScriptedAnswersWin) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  Console::instance().clearRecent();
  EXPECT_FALSE(WindowManager::instance().activateOtherInstance(1));
  EXPECT_TRUE(Desktop::instance().isQuitReady());
  EXPECT_FALSE(Desktop::instance().handleCommand("File", "Quit"));
  EXPECT_FALSE(SystemShell::instance().openUrl("file:///tmp"));

  // Answers are queued under the request's name. The 0 for quitReady turns the default yes into a
  // no for one call, after which the default returns.
  script.push("activateOtherInstance", 1);
  script.push("quitReady", 0);
  script.push("openUrl", 1);
  EXPECT_TRUE(WindowManager::instance().activateOtherInstance(1));
  EXPECT_FALSE(Desktop::instance().isQuitReady());
  EXPECT_TRUE(Desktop::instance().isQuitReady());  // the answer was used once
  EXPECT_TRUE(SystemShell::instance().openUrl("https://example.org"));
  HelpManager::instance().showHelpTopic("Contents");
  HelpManager::instance().startContextHelp();
  Clipboard::instance().setText(u"x");
  Clipboard::instance().flush();

  // This request was made before any answer was queued, so unanswered requests are recorded too.
  EXPECT_TRUE(script.wasAsked("desktopCommand: File|Quit"));
  EXPECT_TRUE(script.wasAsked("openUrl: https://example.org"));
  EXPECT_TRUE(script.wasAsked("showHelpTopic: Contents"));
  EXPECT_TRUE(script.wasAsked("contextHelp"));
  EXPECT_TRUE(script.wasAsked("flushClipboard"));
  EXPECT_EQ(Clipboard::instance().getText(), u"x");
  // Without a desktop, what was not opened is said on the console.
  const auto& lines = Console::instance().recentLines();
  ASSERT_FALSE(lines.empty());
  // The refused file URL is the first line since clearRecent.
  EXPECT_EQ(lines.front(), "Not opened (no desktop): file:///tmp");
  script.clear();
  EXPECT_TRUE(script.asked().empty());
}

TEST(HeadlessServices, AnAlertIsShownOnTheConsole) {
  Console::instance().clearRecent();
  auto* alert = new Alert;
  alert->setMessage(u"An instance of Dovrin Control is already running.", AlertKind::kInformation);
  EXPECT_EQ(alert->run(), 0);
  alert->setQuestion(u"Sure?", AlertKind::kPlain);
  EXPECT_EQ(alert->run(), 1);  // unattended: never yes
  Alert::pushAnswer(0);
  EXPECT_EQ(alert->run(), 0);
  alert->release();
  // Three runs give three lines: the question stays set between runs, and a run with a queued
  // answer still prints.
  EXPECT_EQ(Console::instance().recentLines(),
            (std::vector<std::string>{"An instance of Dovrin Control is already running.", "Sure?", "Sure?"}));
}
