// A new temporary folder for a target's files: in memory (/dev/shm) where
// there is one, so that the programs' syncs of what they save cost nothing,
// else in the system's temporary folder. Removed with all it holds when the
// process ends normally. Aborts when none can be made.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The folders makeTempFolder made in this process.
inline std::vector<std::string>& madeTempFolders() {
  static std::vector<std::string> folders;
  return folders;
}

inline void removeMadeTempFolders() {
  for (const std::string& folder : madeTempFolders()) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
}

inline std::string makeTempFolder(const char* prefix) {
  std::error_code error;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0)
    base = std::filesystem::temp_directory_path();
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  // The list is made before the handler is registered, so it outlives it.
  std::vector<std::string>& folders = madeTempFolders();
  if (folders.empty()) std::atexit(removeMadeTempFolders);
  folders.push_back(pattern);
  return pattern;
}
