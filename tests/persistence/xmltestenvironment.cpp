// The XML tests register the libraries and their classes first, as the
// program entry does; their files go to the program's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/corelibrary.h"
#include "core/object/classregistry.h"
#include "persistence/archives/xmlstorageclasses.h"
#include "platform/system/files/filereplacer.h"
#include "tests/persistence/xmltesthelpers.h"
#include "tests/support/filetestfolder.h"

DEFINE_CLASS(XmlTestShape, Object, "XmlTestShape");

namespace {

class XmlTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ClassRegistry& registry = ClassRegistry::instance();
    XmlStorageClasses::registerClasses(registry);
    registry.registerClass(XmlTestShape::kClassInfo);
    xmlTestFolder();
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XmlTestEnvironment);

}  // namespace

// One temporary folder for the whole program (see filetestfolder.h): two
// would leave HOME to whichever environment happened to start last.
const std::string& xmlTestFolder() { return FileTestFolder::path(); }

String xmlText(const char* utf8) { return String(utf8, TextEncoding::UTF8); }

std::string readWholeFile(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int countTemporaries(const std::string& folder) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().find(FileReplacer::kTemporaryTag) != std::string::npos) ++count;
  return count;
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
