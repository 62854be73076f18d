// Images a theme names: read whole from their file and decoded, and
// whatever is not a readable PNG (or is too big) refused.

#include "platform/gui/themeimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/iimage.h"
#include "platform/gui/itheme.h"
#include "platform/gui/thememanager.h"
#include "platform/system/files/filelocation.h"
#include "tests/support/filetestfolder.h"

namespace {

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ThemeImage, ReadsTheImagesAThemeNamesAndRefusesWhatIsNoPng) {
  const std::filesystem::path folder = std::filesystem::path(FileTestFolder::path()) / "images.theme";
  std::filesystem::create_directories(folder / "images");
  IGraphicsHelper* helper = GetGraphicsHelper();
  // Width and height differ so that swapped dimensions would fail the size checks below.
  IBitmap* bitmap = helper->createBitmap(5, 3, 0, 1.f);
  ASSERT_NE(bitmap, nullptr);
  const std::string good = (folder / "images" / "good.png").string();
  // The result is kept so that the bitmap is released before the assertion, which would leave the
  // test on failure.
  const bool saved = helper->saveImage(bitmap, good.c_str());
  bitmap->release();
  ASSERT_TRUE(saved);
  const std::string png = readAll(good);
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // theme is loaded.
  std::ofstream(folder / "images" / "text.png") << "not an image";
  // The first half of a valid PNG starts with the right signature, so the loader has to notice the
  // missing rest.
  std::ofstream(folder / "images" / "cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
  std::ofstream(folder / "images" / "empty.png");
  // The description maps image names to paths relative to the theme folder.
  std::ofstream(folder / ThemeManager::kFolderDescription)
      << R"({"name": "t", "styles": {}, "images": {"good": "images/good.png", "text": "images/text.png",)"
      << R"( "cut": "images/cut.png", "empty": "images/empty.png"}})";
  ITheme* loaded = nullptr;
  ASSERT_EQ(ThemeManager::instance().loadTheme(&loaded, FileLocation::fromPosixPath(folder.string(), true), "t",
                                               nullptr, nullptr),
            kResultOk);
  ASSERT_NE(loaded, nullptr);

  IImage* image = loadThemeImage(loaded, "good");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 5);
  EXPECT_EQ(image->getHeight(), 3);
  image->release();
  // The first three names lead to files that cannot be decoded, while "unnamed" has no entry in
  // the description at all.
  for (const char* refused : {"text", "cut", "empty", "unnamed"})
    EXPECT_EQ(loadThemeImage(loaded, refused), nullptr) << refused;
  EXPECT_EQ(loadThemeImage(nullptr, "good"), nullptr);
  EXPECT_EQ(loadThemeImage(loaded, nullptr), nullptr);
  loaded->release();
}

TEST(ThemeImage, DataBeyondTheLimitIsNotRead) {
  IGraphicsHelper* helper = GetGraphicsHelper();
  // One byte over the limit is the smallest size that must be refused.
  const std::string huge(IGraphicsHelper::kMaxImageData + 1, '\0');
  EXPECT_EQ(helper->loadImageData(huge.data(), huge.size()), nullptr);
  // Null data is refused even with a plausible size.
  EXPECT_EQ(helper->loadImageData(nullptr, 10), nullptr);
}
