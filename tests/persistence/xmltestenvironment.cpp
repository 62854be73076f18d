// The XML tests register the libraries and their classes first, as the
// program entry does, and point HOME and the XDG folders at a temporary
// folder that goes when the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/object/classregistry.h"
#include "core/corelibrary.h"
#include "persistence/archives/xmlstorageclasses.h"
#include "tests/persistence/xmltesthelpers.h"

DEFINE_CLASS(XmlTestShape, Object, "XmlTestShape", nullptr);

namespace {

std::string& folderPath() {
  static std::string path;
  return path;
}

class XmlTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ClassRegistry& registry = ClassRegistry::instance();
    XmlStorageClasses::registerClasses(registry);
    registry.registerClass(XmlTestShape::kClassInfo);
    xmlTestFolder();
  }
  void TearDown() override {
    std::error_code ec;
    if (!folderPath().empty()) std::filesystem::remove_all(folderPath(), ec);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XmlTestEnvironment);

}  // namespace

const std::string& xmlTestFolder() {
  std::string& path = folderPath();
  if (path.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovrin-xml-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path = made ? made : "";
    std::string home = path + "/home";
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
  }
  return path;
}

std::string xmlUtf8(const String& s) {
  std::string out(static_cast<size_t>(s.length()) * 4 + 1, '\0');
  int32_t n = s.toCString(TextEncoding::UTF8, out.data(), static_cast<int32_t>(out.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

String xmlText(const char* utf8) { return String(utf8, TextEncoding::UTF8); }

std::string readWholeFile(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
