// The DFU folder and its package list: made when missing (with nothing in
// it), folders listed and loose files not, names with dots kept whole, the
// selected package's files found, the selection signalled on.

#include "speakers/firmware/dfuinspector.h"

#include <filesystem>
#include <fstream>

#include "params/components/runtimeenvironment.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "tests/appshell/listtesting.h"
#include "tests/speakers/firmwaretesting.h"

namespace fs = std::filesystem;

using DFUInspectorTest = FirmwareTest;

TEST_F(DFUInspectorTest, AMissingFolderIsMadeEmptyAndGivesAnEmptyList) {
  ASSERT_FALSE(fs::exists(dfuFolder()));
  DFUInspector* inspector = DFUInspector::instance();
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->getParentNode(), &RuntimeEnvironment::instance());
  EXPECT_EQ(toUtf8(inspector->getName()), "DFUInspector");
  ASSERT_TRUE(fs::is_directory(dfuFolder()));
  EXPECT_TRUE(fs::is_empty(dfuFolder()));  // no placeholder that would list as a package
  EXPECT_EQ(inspector->getList().getItemCount(), 0);
  EXPECT_EQ(inspector->getObject(CString("dfuList"), UID()), static_cast<IObject*>(&inspector->getList()));
  Url url;
  EXPECT_FALSE(findPackageFile(url, String("upgrade.bin")));
}

TEST_F(DFUInspectorTest, ListsPackageFoldersByTheirWholeNamesAndFindsTheSelectedOnesFiles) {
  writePackage("2.1.0.beta", "image", checksumOf("image"));
  writePackage("1.9", "old", checksumOf("old"));
  fs::create_directories(dfuFolder());
  std::ofstream(dfuFolder() + "/readme.txt") << "loose file";
  DFUInspector* inspector = DFUInspector::instance();
  MessageRecorder heard(*inspector);
  DFUPackageListModel& list = inspector->getList();
  ASSERT_TRUE(selectPackage("2.1.0.beta"));
  ASSERT_EQ(list.getItemCount(), 2);
  EXPECT_EQ(toUtf8(list.getItem(0)->getTitle()), "1.9");
  EXPECT_EQ(toUtf8(list.getItem(1)->getTitle()), "2.1.0.beta");
  EXPECT_EQ(heard.count("selectionChanged"), 1);

  Url url;
  ASSERT_TRUE(findPackageFile(url, String("upgrade.bin")));
  char path[1024];
  ASSERT_TRUE(url.toPosixPath(path, sizeof path));
  EXPECT_EQ(std::string(path), dfuFolder() + "/2.1.0.beta/upgrade/upgrade.bin");
  EXPECT_FALSE(findPackageFile(url, String("missing.bin")));
}
