// The headless dialogs of the GUI library: the key command editor, the file
// selector and the progress window, answered from the AnswerScript.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gui/commandtable.h"
#include "platform/gui/icommandcollection.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/ifileselector.h"
#include "platform/gui/services/keycommandeditor.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/platform/gui/plugintesting.h"
#include "tests/support/filetestfolder.h"

namespace {

// Names are joined to the test folder, so writeFile(), loadScheme() and exportKeys() meet on the
// same file when given the same name.
FileLocation fileAt(const std::string& name) {
  return FileLocation::fromPosixPath(FileTestFolder::path() + "/" + name, false);
}

// The temporary stream closes at the end of the statement, so the text is written out before a
// test loads the file.
void writeFile(const std::string& name, const std::string& text) {
  std::ofstream(FileTestFolder::path() + "/" + name) << text;
}

// Gives "Category/Name" for a bound key and "" for an unbound one, so a single comparison checks
// both cases.
std::string keyOf(const ICommandTable& table, const char* key) {
  std::string category, name;
  return table.findKey(key, category, name) ? category + "/" + name : "";
}

// An item that is no key binding gives "". The key is copied into a string before the binding's
// reference is released.
std::string bindingAt(ICommandItem& command, int32_t index) {
  IKeyBinding* binding = queryInterfaceOf<IKeyBinding>(command.getItem(index));
  if (!binding) return "";
  std::string key = binding->getKey();
  binding->release();
  return key;
}

TEST(KeyCommandEditor, EditsAreTheTablesOnlyOnceApplied) {
  // The script and the command table are shared instances, so answers, commands or keys left by
  // another test would change what follows.
  AnswerScript::instance().clear();
  CommandTable& table = CommandTable::instance();
  table.clearCommands();
  ASSERT_TRUE(table.defineCommand({"File", "Quit", "", u"File", u"Quit", {}, 0}));
  ASSERT_TRUE(table.defineCommand({"File", "Save", "", u"File", u"Save", {}, 0}));
  ASSERT_TRUE(table.defineCommand({"Edit", "Copy", "", u"Edit", u"Copy", {}, 0}));
  ASSERT_TRUE(table.assignKey("Ctrl+Q", "File", "Quit"));
  ASSERT_TRUE(table.assignKey("Alt+Q", "File", "Quit"));

  auto* editor = static_cast<KeyCommandEditor*>(makePlugIn<IKeyCommandEditor>(IKeyCommandEditor::kClassId));
  editor->start();
  // Given in lower case but looked up as "Ctrl+S" once applied, so the spelling of a key must not
  // decide whether it is found.
  ASSERT_TRUE(editor->assignKey("ctrl+s", "File", "Save"));
  EXPECT_EQ(keyOf(table, "Ctrl+S"), "");  // not yet
  // The list: categories in table order, each command with its keys.
  auto* list = static_cast<ICommandCollection*>(editor->getCommandList());
  // Counts the top level only: three commands in the two categories File and Edit.
  ASSERT_EQ(list->countItems(), 2);
  auto* file = queryInterfaceOf<ICommandCategory>(list->getItem(0));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::u16string(file->getTitle()), u"File");
  auto* quit = queryInterfaceOf<ICommandItem>(file->getItem(0));
  // Both keys of Quit are its items. Alt+Q comes first although Ctrl+Q was assigned first, so the
  // list does not follow the order of assignment.
  ASSERT_EQ(quit->countItems(), 2);
  EXPECT_EQ(bindingAt(*quit, 0), "Alt+Q");
  EXPECT_EQ(bindingAt(*quit, 1), "Ctrl+Q");
  EXPECT_EQ(queryInterfaceOf<ICommandItem>(list->getItem(0)), nullptr);  // a category is no command
  quit->release();
  file->release();

  // Unconfirmed, the dialog leaves the table; confirmed, it applies.
  EXPECT_EQ(editor->runDialog(), 1);
  EXPECT_EQ(keyOf(table, "Ctrl+S"), "");
  // The unconfirmed run does not drop the pending edit: the same Ctrl+S reaches the table when the
  // scripted 0 confirms the second run.
  AnswerScript::instance().push("runKeyCommandEditor", 0);
  EXPECT_EQ(editor->runDialog(), 0);
  EXPECT_EQ(keyOf(table, "Ctrl+S"), "File/Save");

  // A scheme file replaces the edit's keys; one that does not read changes nothing.
  writeFile("scheme.keys",
            "<CommandTable scheme=\"Other\"><Category name=\"Edit\"><Command name=\"Copy\" key=\"Ctrl+C\"/>"
            "</Category></CommandTable>");
  EXPECT_FALSE(editor->loadScheme(fileAt("missing.keys")));
  ASSERT_TRUE(editor->loadScheme(fileAt("scheme.keys")));
  // Exported before applyEdits(), while the table still has Ctrl+S and both Quit keys, so the file
  // can only match the checks below if it is written from the edit.
  ASSERT_TRUE(editor->exportKeys(fileAt("exported.keys")));
  editor->applyEdits();
  EXPECT_EQ(keyOf(table, "Ctrl+C"), "Edit/Copy");
  // The scheme names only Ctrl+C, and applying it replaces the whole set of keys, so the Ctrl+S
  // applied earlier goes.
  EXPECT_EQ(keyOf(table, "Ctrl+S"), "");
  EXPECT_EQ(table.getSchemeName(), "Other");
  CommandTable reread;
  ASSERT_TRUE(reread.loadCommands(fileAt("exported.keys"), ICommandTable::kReplaceKeys));
  EXPECT_EQ(keyOf(reread, "Ctrl+C"), "Edit/Copy");
  // A count of 1 shows that neither the Quit keys nor Ctrl+S slipped into the exported file.
  EXPECT_EQ(reread.countKeys(), 1);
  editor->release();
  table.clearCommands();
}

TEST(FileSelector, TheScriptChoosesAnAbsolutePathOrNothing) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  IFileSelector* selector = makePlugIn<IFileSelector>(IFileSelector::kClassId);
  selector->addFilter({"HTML Document", "html", "text/html", 0, 0});
  selector->setFileName(u"Keys");
  FileLocation chosen;
  EXPECT_FALSE(selector->run(IFileSelector::kSaveFile));  // nobody chose
  EXPECT_FALSE(selector->getLocation(chosen));
  // An answer that is no absolute path counts as no choice, though the question is still logged as
  // asked.
  script.pushText("selectFile", "relative/keys.html");
  EXPECT_FALSE(selector->run(IFileSelector::kSaveFile));
  EXPECT_FALSE(selector->run(1));  // no such mode: nothing asked
  script.pushText("selectFile", "/tmp/keys.html");
  EXPECT_TRUE(selector->run(IFileSelector::kSaveFile));
  ASSERT_TRUE(selector->getLocation(chosen));
  // The location keeps the path without its leading slash.
  EXPECT_EQ(chosen.path, "tmp/keys.html");
  // The unanswered, the relative and the absolute run each asked once; run(1) added nothing.
  EXPECT_EQ(script.asked().size(), 3u);
  EXPECT_TRUE(script.wasAsked("selectFile: save Keys (html)"));
  selector->release();
}

TEST(ProgressWindow, ShowsItsStepsAndTakesAScriptedCancel) {
  AnswerScript::instance().clear();
  // The journal is shared by all progress windows; it is emptied here because the whole of it is
  // compared below.
  ProgressWindow::clearJournal();
  auto* window = static_cast<ProgressWindow*>(makePlugIn<IProgressWindow>(IProgressWindow::kModalClassId));
  EXPECT_TRUE(window->isModal());
  // Nine levels are cut to the maximum, which the journal shows as "levels 4".
  window->setLevels(9);
  EXPECT_EQ(window->getLevels(), IProgressWindow::kMaxLevels);
  window->setTotal(2);
  window->setTitle(u"File %(1) of %(2)");
  window->beginProgress(0);
  window->beginProgress(0);
  window->endProgress(0);
  EXPECT_TRUE(window->isShown());  // begins nest
  // Each step takes one answer in the order pushed: 0 lets the first step go on, 1 cancels at the
  // second.
  AnswerScript::instance().push("progressCancel", 0);
  AnswerScript::instance().push("progressCancel", 1);
  window->nextStep();
  EXPECT_FALSE(window->isCanceled());
  // A value above the range is cut to 1, hence "progress 1: 1" in the journal. The text for level
  // 9 is out of range and leaves no entry.
  window->setProgress(1, 7.0, false);
  window->setText(9, u"ignored");
  window->nextStep();
  EXPECT_TRUE(window->isCanceled());
  // One begin is still open here (two begins, one end), yet close() hides the window.
  window->close();
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(
      ProgressWindow::journal(),
      (std::vector<std::string>{"levels 4", "total 2", "title File %(1) of %(2)", "begin 0", "begin 0", "end 0",
                                "step 1: File 1 of 2", "progress 1: 1", "step 2: File 2 of 2", "cancel", "close"}));
  // With the cancel button off, nobody cancels.
  auto* fixed = static_cast<ProgressWindow*>(makePlugIn<IProgressWindow>(IProgressWindow::kClassId));
  fixed->setCancelEnabled(false);
  // The waiting answer would cancel the step if the window asked for it.
  AnswerScript::instance().push("progressCancel", 1);
  fixed->nextStep();
  EXPECT_FALSE(fixed->isCanceled());
  fixed->release();
  window->release();
}

}  // namespace
