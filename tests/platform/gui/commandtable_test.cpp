/*
 * Exercises the command table from dispatch to storage, and the conversion between colours and hex
 * texts. Commands go to the listed handlers in turn until one accepts; keys are brought to one
 * normal form and lead to a category and name that are dispatched the same way. Definitions and
 * keys are loaded from XML files written to the shared temporary folder, and keys are saved there
 * and read into a second table. The handlers are counted objects on the stack, so each must
 * outlive its listing in a table.
 */
#include "platform/gui/commandtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/colortext.h"
#include "tests/platform/gui/testcommands.h"
#include "tests/support/filetestfolder.h"

namespace {

TEST(CommandTable, ChecksAndRunsThroughHandlersInOrder) {
  TestHandler first("Other", true), second("Save", true);
  CommandTable table;  // destroyed first: it releases the handlers still listed
  ASSERT_TRUE(table.addHandler(&first));
  ASSERT_TRUE(table.addHandler(&second));
  // A handler already listed is refused without another reference: its count stays at 2, one for
  // the test and one for the table.
  EXPECT_FALSE(table.addHandler(&first));
  EXPECT_FALSE(table.addHandler(nullptr));
  EXPECT_EQ(first.count, 2);

  CommandDescription save{"File", "Save", nullptr, false};
  EXPECT_TRUE(table.runCommand(save, ICommandTable::kCheck));
  EXPECT_TRUE(table.runCommand(save, ICommandTable::kExecute));
  // The handler logs category, slash and name, then "?" for a check and "!" for an execution.
  EXPECT_EQ(second.log, (std::vector<std::string>{"File/Save?", "File/Save!"}));
  // The first handler does not take Save, yet it was offered both calls, because it comes earlier
  // in the list.
  EXPECT_EQ(first.log.size(), 2u);

  CommandDescription unknown{"File", "Nothing", nullptr, true};
  EXPECT_FALSE(table.runCommand(unknown, ICommandTable::kCheck));
  EXPECT_TRUE(table.runCommand(unknown, ICommandTable::kExecute));  // executing always reports true
  // 7 is neither kCheck nor kExecute; an unknown mode is refused even for a command that a handler
  // takes.
  EXPECT_FALSE(table.runCommand(save, 7));

  EXPECT_TRUE(table.removeHandler(&first));
  EXPECT_FALSE(table.removeHandler(&first));
  // Removal gives back the table's reference, and the failed second removal gives back nothing
  // more.
  EXPECT_EQ(first.count, 1);
  // Null category and name reach the handler as empty texts, which leaves just the slash in its
  // log.
  CommandDescription nulls{nullptr, nullptr, nullptr, false};
  table.runCommand(nulls, ICommandTable::kCheck);
  EXPECT_EQ(second.log.back(), "/?");
}

// The stream is a temporary, so the file is flushed and closed before its location is returned. An
// existing file of the same name is replaced, which lets the tests reuse names.
FileLocation writeFile(const char* name, const std::string& text) {
  std::string path = FileTestFolder::path() + "/" + name;
  std::ofstream(path) << text;
  return FileLocation::fromPosixPath(path, false);
}

// Gives "" for a file that cannot be opened as well as for an empty one.
std::string readFile(const FileLocation& l) {
  std::string path;
  l.toPosixPath(path);
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Three commands and two keys, the counts the tests below rely on. Save has no key, and the
// unknown element Other is skipped rather than refused. The text starts right after the bracket
// because an XML declaration must come first in its file.
const char* kCommands = R"(<?xml version="1.0" encoding="UTF-8"?>
<CommandTable scheme="Mine">
  <Category name="File">
    <Command name="Quit" key="ctrl+q"/>
    <Command name="Save" flags="3"/>
    <Other/>
  </Category>
  <Category name="Help">
    <Command name="Contents" key="F1" flags="1"/>
  </Category>
</CommandTable>)";

TEST(CommandTable, LoadsCommandsAndKeysAndDispatchesExactly) {
  CommandTable table;
  ASSERT_TRUE(table.loadCommands(writeFile("commands.xml", kCommands), 0));
  EXPECT_EQ(table.countCommands(), 3);
  EXPECT_EQ(table.getSchemeName(), "Mine");
  const CommandDefinition* save = table.findCommand("File", "Save");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->flags, 3);
  // The file gives no display name, so the command's name serves as one.
  EXPECT_EQ(save->displayName, u"Save");
  EXPECT_EQ(table.findCommand("file", "Save"), nullptr);  // case counts
  EXPECT_EQ(table.findCommand("File", "Save "), nullptr);
  EXPECT_EQ(table.getCommandAt(3), nullptr);

  std::string category, name;
  // The file wrote "ctrl+q"; file, lookup and runKey meet in the normal form, so unlike command
  // names, keys ignore case.
  ASSERT_TRUE(table.findKey("Ctrl+Q", category, name));
  EXPECT_EQ(category + "/" + name, "File/Quit");
  TestHandler handler("Quit", true);
  table.addHandler(&handler);
  EXPECT_TRUE(table.runKey("CTRL+q"));
  EXPECT_EQ(handler.log, (std::vector<std::string>{"File/Quit!"}));
  EXPECT_FALSE(table.runKey("Ctrl+W"));
  // This handler was declared after the table and is destroyed before it, so it must leave the
  // list here; otherwise the table would release a dead object.
  table.removeHandler(&handler);

  // Redefining keeps one entry in its place; a later file adds keys unless
  // it replaces them.
  CommandDefinition again{"File", "Save", "", u"Sichern", u"Speichern", {}, 0};
  EXPECT_TRUE(table.defineCommand(again));
  EXPECT_EQ(table.countCommands(), 3);
  EXPECT_EQ(table.getCommandAt(1)->displayName, u"Speichern");
  EXPECT_FALSE(table.defineCommand(CommandDefinition{"", "X", "", u"", u"", {}, 0}));
  const char* more =
      R"(<CommandTable><Category name="File"><Command name="Save" key="Ctrl+S"/></Category></CommandTable>)";
  ASSERT_TRUE(table.loadCommands(writeFile("more.xml", more), 0));
  // Ctrl+S joins Ctrl+Q and F1. Loading the same file with kReplaceKeys then drops all three and
  // leaves only its own.
  EXPECT_EQ(table.countKeys(), 3);
  ASSERT_TRUE(table.loadCommands(writeFile("more.xml", more), ICommandTable::kReplaceKeys));
  EXPECT_EQ(table.countKeys(), 1);
  EXPECT_FALSE(table.findKey("F1", category, name));
}

TEST(CommandTable, AFileThatDoesNotReadChangesNothing) {
  CommandTable table;
  ASSERT_TRUE(table.loadCommands(writeFile("commands.xml", kCommands), 0));
  // Well-formed but over 1100 KB, so broken markup cannot be the reason it is refused.
  std::string huge = "<CommandTable><Category name=\"A\">";
  while (huge.size() < 1100 * 1024) huge += "<Command name=\"Some command\"/>";
  huge += "</Category></CommandTable>";
  const char* bad[] = {
      "<CommandTable><Category name=\"A\"><Command name=\"B\" key=\"Ctrl+\"/></Category></CommandTable>",
      "<CommandTable><Category name=\"A\"><Command name=\"B\" key=\"Hyper+X\"/></Category></CommandTable>",
      "<CommandTable><Category name=\"A\"><Command key=\"F2\"/></Category></CommandTable>",
      "<CommandTable><Category><Command name=\"B\"/></Category></CommandTable>",
      "<CommandTable><Category name=\"A\"><Command name=\"B\" flags=\"x\"/></Category></CommandTable>",
      "<Commands/>",
      "<CommandTable><Category name=\"A\">",
      "",
      huge.c_str(),
  };
  for (const char* text : bad) {
    // kReplaceKeys makes this the strict case: a load that cleared the keys before reading the
    // whole file would lose the two already there.
    EXPECT_FALSE(table.loadCommands(writeFile("bad.xml", text), ICommandTable::kReplaceKeys))
        << std::string(text).substr(0, 80);
    EXPECT_EQ(table.countCommands(), 3);
    EXPECT_EQ(table.countKeys(), 2);
  }
  // The category holds no command, so the overlong name alone must make the load fail.
  std::string longName(300, 'n');
  EXPECT_FALSE(table.loadCommands(
      writeFile("bad.xml", "<CommandTable><Category name=\"" + longName + "\"/></CommandTable>"), 0));
  FileLocation missing = FileLocation::fromPosixPath(FileTestFolder::path() + "/missing.xml", false);
  EXPECT_FALSE(table.loadCommands(missing, 0));
  EXPECT_EQ(table.getSchemeName(), "Mine");
}

// Modifiers are put in a fixed order and letters in upper case, so "shift+ctrl+q" becomes
// "Ctrl+Shift+Q". A plus sign after the last separator is the key itself: "Ctrl++" is valid, while
// "Ctrl+" names no key.
TEST(CommandTable, KeysReadInOneForm) {
  struct Case {
    const char* key;
    const char* normal;  // null: refused
  } cases[] = {
      {"Ctrl+Q", "Ctrl+Q"},
      {"q", "Q"},
      {"shift+ctrl+q", "Ctrl+Shift+Q"},
      {"Meta+Alt+F12", "Alt+Meta+F12"},
      {"Ctrl++", "Ctrl++"},
      {"Ctrl+,", "Ctrl+,"},
      {"Ctrl+Ctrl+Q", nullptr},
      {"Ctrl+", nullptr},
      {"", nullptr},
      {"Hyper+Q", nullptr},
      {"Ctrl+Q W", nullptr},
      {"Ctrl+ABCDEFGHIJKLMNOPQ", nullptr},
      {"Ctrl+\xC3\xA4", nullptr},
  };
  for (const Case& c : cases) {
    // A marker value shows that a refused key leaves the output as it was.
    std::string out = "untouched";
    EXPECT_EQ(CommandTable::normalizeKey(c.key, out), c.normal != nullptr) << c.key;
    EXPECT_EQ(out, c.normal ? c.normal : "untouched") << c.key;
  }
  CommandTable table;
  EXPECT_FALSE(table.assignKey("Ctrl+Q", "", "Quit"));
  EXPECT_FALSE(table.assignKey("Ctrl+", "File", "Quit"));
  EXPECT_TRUE(table.assignKey("Ctrl+Q", "File", "Quit"));
  EXPECT_TRUE(table.assignKey("ctrl+q", "File", "Exit"));  // the key moves
  EXPECT_EQ(table.countKeys(), 1);
  EXPECT_TRUE(table.removeKey("CTRL+Q"));
  EXPECT_FALSE(table.removeKey("Ctrl+Q"));
}

TEST(CommandTable, SavedKeysReadBack) {
  CommandTable table;
  ASSERT_TRUE(table.loadCommands(writeFile("commands.xml", kCommands), 0));
  // Markup characters and the tab need escaping: an XML reader turns a raw tab in an attribute
  // into a space, and the name would come back changed.
  ASSERT_TRUE(table.assignKey("Ctrl+<", "Odd \"&<>\" names", "Tab\there"));
  FileLocation saved = FileLocation::fromPosixPath(FileTestFolder::path() + "/user.keys", false);
  ASSERT_TRUE(table.saveKeys(saved));
  CommandTable other;
  ASSERT_TRUE(other.loadCommands(saved, 0));
  EXPECT_EQ(other.getSchemeName(), "Mine");
  EXPECT_EQ(other.countKeys(), 3);
  std::string category, name;
  ASSERT_TRUE(other.findKey("Ctrl+<", category, name));
  EXPECT_EQ(category, "Odd \"&<>\" names");
  EXPECT_EQ(name, "Tab\there");
  ASSERT_TRUE(other.findKey("F1", category, name));
  EXPECT_EQ(name, "Contents");

  // A text XML cannot carry is refused and the old file stays.
  std::string before = readFile(saved);
  // XML 1.0 cannot hold U+0007 even as a character reference. The table accepts the name, so the
  // refusal comes only when saving, and it must come before the old file is touched.
  ASSERT_TRUE(table.assignKey("F3", "Bell\x07", "X"));
  EXPECT_FALSE(table.saveKeys(saved));
  EXPECT_EQ(readFile(saved), before);
}

TEST(CommandTable, ProcessTableIsOneObject) {
  EXPECT_EQ(GetCommandTable(), static_cast<ICommandTable*>(&CommandTable::instance()));
}

// Red is the lowest byte and alpha the highest: 0x80563412 is written as 12, 34, 56, 80. The short
// form leaves out an alpha of FF, and reading six digits puts it back.
TEST(ColorText, WritesAndReadsHexTexts) {
  char text[32];
  EXPECT_EQ(ColorToText(0xFF000000u, text, sizeof text, 0), 9);
  EXPECT_STREQ(text, "#000000FF");
  ColorToText(0xFF0080FFu, text, sizeof text, kColorTextShort);
  EXPECT_STREQ(text, "#FF8000");
  ColorToText(0x80563412u, text, sizeof text, kColorTextShort);
  EXPECT_STREQ(text, "#12345680");
  char small[4];
  // The buffer of 4 takes three characters and the terminator; the result counts the characters
  // written, without the terminator.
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
  // Blanks around a colour are otherwise skipped, so it is the length that gets this text refused.
  std::string longText(600, ' ');
  longText += "#FF8000";
  EXPECT_FALSE(ColorFromText(out, longText.c_str()));
}

}  // namespace
