#pragma once
// A temporary folder for the whole test program. HOME and the XDG folders
// point into it, so nothing a test does lands outside it; it is removed when
// the program ends.

#include <string>

class FileTestFolder {
 public:
  /// The folder's POSIX path (created on first use).
  static const std::string& path();
};
