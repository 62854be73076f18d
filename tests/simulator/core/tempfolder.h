#pragma once

// A temporary folder for one test, with the per-user folders (HOME,
// XDG_CONFIG_HOME = HOME/config, APPDATA = appdata, ...) pointing into it
// so that nothing is written outside. Removed afterwards.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/testhome.h"

class TempFolder {
 public:
  TempFolder() : home("simcore-test"), path(home.path()) { std::filesystem::create_directories(path + "/appdata"); }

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

  TestHome home;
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
