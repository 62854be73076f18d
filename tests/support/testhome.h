#pragma once
// A temporary home for tests and benchmarks: HOME, the XDG folders and
// APPDATA point below it, so nothing a test does lands in the user's home.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

/// Makes a fresh folder "<prefix>-XXXXXX" in the system's temporary folder,
/// points the per-user variables into it and answers its path. Aborts when
/// the folder cannot be made: no test may run against the real home.
inline std::string makeTestHome(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  if (!made) std::abort();
  std::string root = made;
  setenv("HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/home/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/home/data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "/home/docs").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("APPDATA", (root + "/appdata").c_str(), 1);
  return root;
}

/// A test home for the life of one object (a test, a fixture, a benchmark
/// round): made by makeTestHome on construction, removed with everything in
/// it on destruction. The variables keep pointing at it until the next home
/// is made.
class TestHome {
 public:
  explicit TestHome(const char* prefix) : root(makeTestHome(prefix)) {}
  ~TestHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  /// The folder's path; the per-user folders lie below it.
  const std::string& path() const { return root; }

 private:
  std::string root;
};
