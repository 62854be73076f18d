/*
 * Exports key command lists as HTML or plain text and drives the option pages that choose a
 * scheme, edit keys and save them. One fixture exports a small hand-built list; the other loads
 * the command table from the resource and works through the pages. Dialogs are answered ahead of
 * time: AnswerScript supplies the chosen file and logs what was asked, while Alert takes queued
 * answers and keeps the last text. Both are shared by the process, as are the command table and
 * FileReplacer's operations, so the fixtures clear the scripts before each test and a test that
 * swaps the operations must put them back. Results are then read back from files in the test
 * folder.
 */
#include "appshell/options/keycommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "appshell/options/commandeditoroption.h"
#include "appshell/options/commandschemeoption.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/menuparam.h"
#include "persistence/urls/url.h"
#include "persistence/urls/urlwithtitle.h"
#include "platform/gui/alert.h"
#include "platform/gui/commandlistitem.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/keycommandeditor.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/support/filetestfolder.h"
#include "tests/support/writefailures.h"

namespace {

// A file that can't be opened reads as an empty string, so a check that some text is absent also
// passes when nothing was written; pair it with a check for text that must be there.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is flushed before
// the next line reads the file. Earlier content is replaced.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a value;
// after a failure the caller still gets the Url.
Url fileUrl(const std::string& path) {
  Url url;
  EXPECT_TRUE(url.fromPosixPath(path.c_str(), UrlType::File));
  return url;
}

// Creating a directory that already exists is no error, so tests may call this as often as they
// like. They share the folder, and files from earlier cases stay in it.
std::string folder() {
  std::string path = FileTestFolder::path() + "/keys";
  std::filesystem::create_directories(path);
  return path;
}

// A command list as the key command editor hands one out: "File" with two
// commands (one with two keys, one with none and a title that needs
// escaping), an empty "View", and a stray binding outside any category.
CommandListItem* makeList() {
  // The caller owns the returned list and releases it; the items added below it are not released
  // one by one.
  auto* list = new CommandListItem(CommandListItem::kCollection, u"");
  CommandListItem* file = list->add(new CommandListItem(CommandListItem::kCategory, u"File"));
  CommandListItem* quit = file->add(new CommandListItem(CommandListItem::kCommand, u"Quit"));
  // Given in lower case, yet both exports write it as Ctrl+Q.
  quit->add(new CommandListItem(CommandListItem::kBinding, u"", "ctrl+q"));
  quit->add(new CommandListItem(CommandListItem::kBinding, u"", "Meta+Q"));
  file->add(new CommandListItem(CommandListItem::kCommand, u"Save & Close <now>"));
  list->add(new CommandListItem(CommandListItem::kCategory, u"View"));
  // This key must not show up in an export, because only commands inside a category are written.
  list->add(new CommandListItem(CommandListItem::kBinding, u"", "F5"));
  return list;
}

class KeyCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnswerScript::instance().clear();
    Alert::clearAnswers();
    list = makeList();
  }
  void TearDown() override { list->release(); }
  CommandListItem* list = nullptr;
};

// The whole file is compared, so a change to the markup or style sheet has to be made here too. It
// shows that two keys share one cell with a break between them, that a command without keys keeps
// an empty cell, and that an empty category still gets its heading and table.
TEST_F(KeyCommandsTest, HtmlExportWritesTheStyleSheetHeadingsAndOneKeyPerLine) {
  std::string path = folder() + "/shortcuts.html";
  ASSERT_TRUE(exportKeyCommands(String(u"Keys & More"), fileUrl(path), static_cast<ICommandCollection*>(list)));
  EXPECT_EQ(readFile(path),
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Keys &amp; More</title>\n"
            "<style>body { color: #313131; font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; }"
            "td { font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; width: 200px; vertical-align: top; "
            "border-bottom: 1px solid #e9ebeb; }"
            "h2 { font: bold 10pt \"Lucida Grande\", Lucida, Verdana, sans-serif; margin-bottom: 4; }</style>\n"
            "</head>\n<body>\n<h1>Keys &amp; More</h1>\n"
            "<h2>File</h2>\n<table>\n"
            "<tr><td>Quit</td><td>Ctrl+Q<br>Meta+Q</td></tr>\n"
            "<tr><td>Save &amp; Close &lt;now&gt;</td><td></td></tr>\n"
            "</table>\n"
            "<h2>View</h2>\n<table>\n</table>\n"
            "</body>\n</html>\n");
}

// The extension is matched without regard to case. In the text form keys start at column 20, so
// "Quit" is followed by 16 blanks and a second key by a line with 20 blanks in front; a command
// without keys ends right after its title. An unknown or absent extension returns false.
TEST_F(KeyCommandsTest, TheExtensionChoosesTheDocumentAndARefusedTypeLeavesTheFileAlone) {
  struct Case {
    const char* name;
    bool exported;
    const char* begins;
  } cases[] = {
      {"upper.HTML", true, "<!DOCTYPE html>"},
      {"plain.txt", true,
       "Keys\n====\n\nFile\n----\nQuit                Ctrl+Q\n                    Meta+Q\nSave & Close "
       "<now>\n\nView\n----\n"},
      {"other.doc", false, "keep"},
      {"bare", false, "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder() + "/" + c.name;
    writeFile(path, "keep");
    EXPECT_EQ(exportKeyCommands(String(u"Keys"), fileUrl(path), static_cast<ICommandCollection*>(list)), c.exported);
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the text. For the refused types that is the "keep" written beforehand.
    EXPECT_EQ(readFile(path).rfind(c.begins, 0), 0u) << readFile(path);
    // No file carrying the replacer's temporary tag may be left in the folder, whether the export
    // ran or was refused.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      EXPECT_EQ(entry.path().filename().string().find(FileReplacer::kTemporaryTag), std::string::npos);
  }
  // The plain form is whole: nothing follows the last table.
  EXPECT_EQ(readFile(folder() + "/plain.txt"), cases[1].begins);
}

// The pages of the Options dialog, through the framework as a dialog uses
// them.
class CommandPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnswerScript::instance().clear();
    Alert::clearAnswers();
    CommandTable::instance().clearCommands();
    // The table is emptied first, so keys from an earlier test can't survive the load. A failed
    // load is fatal here, and the test body is then not run.
    ASSERT_TRUE(
        CommandTable::instance().loadCommands({"resource", "", "commands.xml", false}, ICommandTable::kReplaceKeys));
  }
  // Falls back from an empty title to the name, which matches the title the built-in scheme
  // carries.
  static String rootTitle() {
    RuntimeEnvironment& root = RuntimeEnvironment::instance();
    return root.getTitle().isEmpty() ? root.getName() : root.getTitle();
  }
};

TEST_F(CommandPagesTest, WithOnlyTheBuiltInSchemeTheMenuHoldsTheApplication) {
  auto page = makeObject<CommandSchemeOption>();
  EXPECT_EQ(page->getName(), String(u"CommandSchemeOption"));
  EXPECT_EQ(page->getFormName(), CString(CommandSchemeOption::kFormName));
  ASSERT_EQ(page->countSchemes(), 1);
  EXPECT_EQ(page->getScheme(0)->getTitle(), rootTitle());
  Variant value;
  EXPECT_EQ(page->getSchemeParam()->getValue(value).asInt(), 0);
  EXPECT_EQ(page->getCurrentScheme(), 0);
  EXPECT_FALSE(page->hasChanges());
}

// Setting the parameter to the value it already has must still raise the question, because the
// editor's keys may have moved away from the scheme.
TEST_F(CommandPagesTest, ChoosingTheSchemeTheTableHoldsStillAsksToRevert) {
  auto page = makeObject<CommandEditorOption>();
  page->open();
  ASSERT_NE(page->getEditor(), nullptr);
  ASSERT_TRUE(page->getEditor()->assignKey("Ctrl+K", "File", "Quit"));
  EXPECT_TRUE(page->hasChanges());
  std::u16string question =
      u"Do you want to revert the keyboard mapping scheme to \"" + std::u16string(rootTitle().data()) + u"\"?";
  // Refused: the edit stays; yes: the editor reads the scheme again.
  for (int32_t answer : {1, 0}) {
    // Answer 1 refuses and 0 agrees. The refusal has to come first: agreeing drops Ctrl+K, and
    // there would be no edit left to keep.
    Alert::pushAnswer(answer);
    page->getSchemeParam()->setValue(Variant(0), true);  // the same choice again
    EXPECT_EQ(Alert::lastText(), question);
    const CommandTable& edit = static_cast<KeyCommandEditor*>(page->getEditor())->getEdit();
    std::string category, name;
    ASSERT_TRUE(edit.findKey("Ctrl+Q", category, name));
    // Ctrl+K is found after the refusal and gone after the agreement, while Ctrl+Q is there both
    // times, since assigning a second key to Quit does not take away its first.
    EXPECT_EQ(edit.findKey("Ctrl+K", category, name), answer != 0);
  }
  page->close();
  EXPECT_EQ(page->getEditor(), nullptr);
}

// Keys the user set or exported that did not reach the disk are no silent
// loss: the page says which file failed.
TEST_F(CommandPagesTest, AKeyFileOrExportThatCannotBeWrittenIsTold) {
  auto page = makeObject<CommandEditorOption>();
  page->open();
  ASSERT_TRUE(page->getEditor()->assignKey("Ctrl+K", "File", "Quit"));
  Url keys;
  ASSERT_TRUE(getUserKeyCommandsUrl(keys));
  String keysPath;
  keys.getNativePath(keysPath);
  static const FileReplacer::Operations failing{&WriteFailures::open,  &WriteFailures::write,  &WriteFailures::fsync,
                                                &WriteFailures::close, &WriteFailures::rename, &WriteFailures::unlink};
  // FileReplacer is given only a pointer, so the table must stay alive until the operations are
  // reset below. The checks in between are non-fatal, so a failed one does not skip that reset.
  FileReplacer::setOperations(&failing);
  // Only the sync fails; opening and writing are left to succeed. Data that may not have reached
  // the disk has to be reported like a failed write.
  WriteFailures::fail("fsync");
  Alert::clearAnswers();
  page->apply();
  EXPECT_EQ(Alert::lastText(), u"Save file \"" + std::u16string(keysPath.data()) + u"\" failed");
  EXPECT_EQ(Alert::lastKind(), AlertKind::kError);
  // The normal operations come back before the exports, so that those fail through the absent
  // folder alone.
  FileReplacer::setOperations(nullptr);
  WriteFailures::fail("");

  // Both exports, to a folder that is not there.
  const std::string missing = folder() + "/gone/keys";
  for (const char* command : {"Export", "Export Text"}) {
    SCOPED_TRACE(command);
    const std::string chosen = missing + (std::string(command) == "Export" ? ".xml" : ".html");
    AnswerScript::instance().clear();
    AnswerScript::instance().pushText("selectFile", chosen);
    Alert::clearAnswers();
    CommandMsg message;
    message.category = "Commands";
    message.name = command;
    // True means that the command was handled, not that the file was written; the failure shows
    // only in the alert.
    EXPECT_TRUE(page->interpretCommand(message));
    EXPECT_EQ(Alert::lastText(),
              u"Save file \"" + std::u16string(String(chosen.c_str(), TextEncoding::UTF8).data()) + u"\" failed");
  }
  page->close();
}

TEST_F(CommandPagesTest, ExportAsTextFromTheSchemeMenu) {
  auto page = makeObject<CommandEditorOption>();
  IMenu* menu = nullptr;
  ASSERT_EQ(GetPlugInManager()->createInstance(kPopupMenuClassId, IMenu::iid, reinterpret_cast<void**>(&menu)),
            kResultOk);
  // The menu starts empty, and the page adds four entries: a separator first and the text export
  // last.
  page->getSchemeParam()->extendMenu(menu);
  ASSERT_EQ(menu->countItems(), 4);
  MenuItem item;
  ASSERT_TRUE(menu->getItem(0, item));
  EXPECT_EQ(item.kind, MenuItem::kSeparator);
  ASSERT_TRUE(menu->getItem(3, item));
  EXPECT_EQ(item.title, u"Export as Text...");
  EXPECT_EQ(item.category + "/" + item.name, "Commands/Export Text");
  // The entry calls back into the page itself, so the page has to outlive any use of the menu
  // entry.
  ASSERT_EQ(item.handler, static_cast<ICommandTableHandler*>(page.get()));
  // Goes through the entry's own handler, as a click would. The script is cleared on each call, so
  // what it logs afterwards belongs to the latest export alone.
  auto exportText = [&](const std::string& chosen) {
    AnswerScript::instance().clear();
    AnswerScript::instance().pushText("selectFile", chosen);
    EXPECT_TRUE(item.handler->interpretCommand({"Commands", "Export Text", nullptr, false}));
  };

  // Without an editor: an empty list, opened once written.
  std::string empty = folder() + "/empty.html";
  exportText(empty);
  EXPECT_TRUE(AnswerScript::instance().wasAsked("selectFile: save " + toUtf8(getKeyCommandsTitle()) + " (html)"));
  EXPECT_EQ(readFile(empty).find("<h2>"), std::string::npos);
  // This heading also proves that the file exists; the check before it would pass on an absent
  // one.
  EXPECT_NE(readFile(empty).find("<h1>" + toUtf8(getKeyCommandsTitle()) + "</h1>"), std::string::npos);
  EXPECT_TRUE(AnswerScript::instance().wasAsked("openUrl: file://" + empty));

  // With the editor: its keys.
  page->open();
  std::string full = folder() + "/full.html";
  exportText(full);
  EXPECT_NE(readFile(full).find("<tr><td>Quit</td><td>Ctrl+Q</td></tr>"), std::string::npos);

  // Another type writes nothing and opens nothing.
  std::string other = folder() + "/keys.doc";
  exportText(other);
  EXPECT_FALSE(std::filesystem::exists(other));
  // One question means that no openUrl followed. The command itself still returned true, as the
  // helper checks.
  EXPECT_EQ(AnswerScript::instance().asked().size(), 1u);  // the selector only
  page->close();
  menu->release();
}

}  // namespace
