// links: persistence
// dict: xml.dict
//
// The application's user settings file: restored from its XML file (name,
// version and language checks, sections with their attribute lists, any
// objects the lists hold), then flushed again as the application does.
//
// Input: one byte of settings flags (name, version and language checks),
// then the file. HOME and XDG_CONFIG_HOME point into a temporary folder
// made at start.
//
// Checked: a restored file flushes; the flushed file restores, and
// restoring and flushing it again gives the same bytes.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/tempfolder.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/url.h"

namespace {

std::string home;
const char* const kName = "Fuzz";

std::string pathOf(XmlSettings& settings) {
  const Url* url = settings.getUrl();
  FUZZ_CHECK(url != nullptr);
  char path[4096];
  FUZZ_CHECK(url->toPosixPath(path, sizeof path));
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ObjectReference<XmlSettings> settingsWith(int32_t flags) {
  auto settings = makeObject<XmlSettings>(String(kName));
  settings->setFlags(flags);
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  std::string pattern = makeTempFolder("fuzz-settings");
  home = pattern;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  std::filesystem::create_directories(home + "/.config");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const int32_t flags = input.byte() & (Settings::kCheckName | Settings::kCheckVersion | Settings::kCheckLanguage);
  const std::string_view file = input.rest();
  auto settings = settingsWith(flags);
  const std::string path = pathOf(*settings);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    FUZZ_CHECK(out.good());
  }
  if (!settings->restore()) {
    // An unreadable file was kept under a name of its own; gone again, so
    // the next input does not have to probe past thousands of kept names.
    if (const Url* kept = settings->getKeptUrl()) {
      char keptPath[4096];
      std::error_code error;
      if (kept->toPosixPath(keptPath, sizeof keptPath)) std::filesystem::remove(keptPath, error);
    }
    return 0;
  }
  FUZZ_CHECK(settings->flush());
  const std::string first = readFile(path);
  auto again = settingsWith(flags);
  FUZZ_CHECK(again->restore());
  FUZZ_CHECK(again->flush());
  FUZZ_CHECK(readFile(path) == first);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // A settings file as the application flushes it: window places, recent
  // venues and a few values.
  auto settings = settingsWith(Settings::kCheckName | Settings::kCheckVersion);
  Attributes& window = settings->getSectionAttributes(String("Window/Main"));
  window.setInt64("x", 40);
  window.setInt64("width", 1280);
  window.setText("state", "maximized");
  Attributes& recent = settings->getSectionAttributes(String("Recent Venues"));
  auto venue = makeObject<Url>(String("file:///home/user/Documents/Main%20hall.venue"));
  (void)recent.queueObject(CString("url"), venue.get(), IAttributeList::kShare);
  settings->getSectionAttributes(String("Network")).setAttribute("probeSeconds", Variant(1.5), 0);
  std::vector<FuzzSeed> seeds;
  if (settings->flush()) {
    const std::string file = readFile(pathOf(*settings));
    seeds.push_back(
        {"checked-name-version", std::string(1, char(Settings::kCheckName | Settings::kCheckVersion)) + file});
    seeds.push_back({"unchecked", std::string(1, '\0') + file});
  }
  return seeds;
}
