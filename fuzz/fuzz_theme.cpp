// links: platform_gui resources
// dict: json.dict
//
// The application theme as the theme manager loads it from a theme folder:
// the description "theme.json" (name, styles, images) read and checked,
// image paths resolved inside the folder, missing images found.
//
// Input: the description. The folder lives in a temporary folder made at
// start, with one image ("images/appicon.png") in it.
//
// Checked: every image of a loaded theme lies inside the theme's folder.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/resourcetext.h"
#include "fuzz/support/silentdebugoutput.h"
#include "fuzz/support/tempfolder.h"
#include "platform/gui/theme.h"
#include "platform/gui/thememanager.h"
#include "platform/system/files/filelocation.h"

namespace {

std::filesystem::path folder;  // the theme folder

bool insideFolder(const std::string& path) {
  const std::string prefix = folder.relative_path().string() + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  for (const auto& part : std::filesystem::path(path.substr(prefix.size())))
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceDebugOutput();
  std::string pattern = makeTempFolder("fuzz-theme");
  folder = std::filesystem::path(pattern) / "dovrin-control.theme";
  std::filesystem::create_directories(folder / "images");
  std::FILE* image = std::fopen((folder / "images" / "appicon.png").c_str(), "wb");
  if (!image) std::abort();
  std::fclose(image);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* description = std::fopen((folder / ThemeManager::kFolderDescription).c_str(), "wb");
  FUZZ_CHECK(description && std::fwrite(data, 1, size, description) == size);
  std::fclose(description);
  ITheme* theme = nullptr;
  const tresult result = ThemeManager::instance().loadTheme(&theme, FileLocation::fromPosixPath(folder.string(), true),
                                                            "DovrinControl", nullptr, nullptr);
  if (result == kResultOk) {
    FUZZ_CHECK(theme != nullptr);
    (void)theme->getName();
    (void)theme->getStyleValue("Standard", "backcolor");
    FileLocation image;
    if (theme->getImageLocation("appicon", image)) FUZZ_CHECK(insideFolder(image.path));
  }
  if (theme) theme->release();
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // The theme the application ships, and a small one of every part.
  return {{"default", resourceText("default.theme")},
          {"small", R"({"name": "x", "styles": {"A": {"k": "v"}, "B": {}}, "images": {"appicon": "images/appicon.png",)"
                    R"( "gone": "images/missing.png"}})"}};
}
