#pragma once
// What the venue tests share about files: a url's path, and a file's whole
// text read or written (its folders made).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/urls/url.h"
#include "tests/rooms/roomstesting.h"

inline std::string pathOf(const Url& url) {
  String native;
  (void)url.getNativePath(native);
  return toUtf8(native);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
