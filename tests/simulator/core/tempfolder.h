#pragma once

// A temporary folder for one test, with HOME, XDG_CONFIG_HOME and APPDATA
// pointing into it so that nothing is written outside. Removed afterwards.

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/simcore-test-XXXXXX";
    char* made = mkdtemp(pattern);
    path = made ? made : "";
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    setenv("APPDATA", (path + "/appdata").c_str(), 1);
    std::filesystem::create_directories(path + "/appdata");
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }

  std::string file(const std::string& name) const { return path + "/" + name; }

  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void write(const std::string& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
  }
  /** Number of hidden files in a folder (where replacements are written
      before they are renamed over the real file). */
  static int countHidden(const std::string& folder) {
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string()[0] == '.') n++;
    return n;
  }

  std::string path;
};

// Lowers the largest file this process may write, so that a write fails
// part-way (tests run as root, where folder permissions do not stop writes).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
  }

 private:
  struct rlimit saved;
  sighandler_t previousHandler;
};
