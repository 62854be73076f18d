// Every per-user folder of this test program points into a temporary
// folder, so that nothing the tests run writes into the user's home.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TemporaryHome : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/plindor-home-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    ASSERT_TRUE(::mkdtemp(buffer.data()));
    folder = buffer.data();
    for (const char* name :
         {"HOME", "APPDATA", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"})
      ::setenv(name, folder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

 private:
  std::string folder;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace
