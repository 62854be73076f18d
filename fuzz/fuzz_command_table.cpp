// links: platform_gui resources
// dict: xml.dict
//
// Command files: the application's "commands.xml" and the key files the
// command table writes for the user (key schemes): categories, commands,
// flags and key texts read within the reader's bounds, then the keys
// written back as the table writes them.
//
// Input: one byte (bit 0: the file's keys replace those assigned before),
// then the file. The files live in a temporary folder made at start.
//
// Checked: a file that loads saves its keys; the saved file loads, and
// loading and saving it again gives the same bytes.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/resourcetext.h"
#include "fuzz/support/silentdebugoutput.h"
#include "fuzz/support/tempfolder.h"
#include "platform/gui/commandtable.h"
#include "platform/system/files/filelocation.h"

namespace {

std::string folder;

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  FUZZ_CHECK(out.good());
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FileLocation locationOf(const std::string& path) { return FileLocation::fromPosixPath(path, false); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceDebugOutput();
  std::string pattern = makeTempFolder("fuzz-commands");
  folder = pattern;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t flags = (input.byte() & 1) ? ICommandTable::kReplaceKeys : 0;
  const std::string file = folder + "/commands.xml", saved = folder + "/keys.xml";
  writeFile(file, input.rest());
  CommandTable table;
  (void)table.assignKey("Ctrl+Q", "File", "Quit");  // a key assigned before, as the application has
  if (!table.loadCommands(locationOf(file), flags)) return 0;
  for (int32_t i = 0; i < table.countCommands(); ++i) {
    const CommandDefinition* command = table.getCommandAt(i);
    FUZZ_CHECK(command && table.findCommand(command->category.c_str(), command->name.c_str()) == command);
  }
  FUZZ_CHECK(table.saveKeys(locationOf(saved)));
  const std::string first = readFile(saved);
  CommandTable again;
  FUZZ_CHECK(again.loadCommands(locationOf(saved), ICommandTable::kReplaceKeys));
  FUZZ_CHECK(again.countKeys() == table.countKeys());
  FUZZ_CHECK(again.saveKeys(locationOf(saved)));
  FUZZ_CHECK(readFile(saved) == first);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // The shipped command file, and a key scheme as the table writes it.
  CommandTable table;
  (void)table.assignKey("ctrl+shift+s", "File", "Save \"All\" & <Close>");
  (void)table.assignKey("Alt+F4", "File", "Quit");
  (void)table.assignKey("Meta+Alt+Ctrl+Shift+Z", "Edit", "Redo");
  std::string scheme;
  const std::string path = folder + "/scheme.xml";
  if (table.saveKeys(locationOf(path))) scheme = readFile(path);
  return {{"commands", std::string(1, '\1') + resourceText("commands.xml")},
          {"key-scheme", std::string(1, '\0') + scheme}};
}
