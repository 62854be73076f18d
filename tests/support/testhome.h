#pragma once
// A temporary home for a whole test program: HOME, the XDG folders and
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
