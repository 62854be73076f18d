#pragma once
// A decimal-comma locale (de_DE.UTF-8) for the life of one object, as the
// display library would set the user's: built with localedef into a folder
// of its own, made the process's numeric locale, and the old one restored on
// destruction. available() is false where the system has no locale sources.

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovrin-comma-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string make = "localedef -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    const char* oldPath = std::getenv("LOCPATH");
    hadPath_ = oldPath != nullptr;
    if (hadPath_) oldPath_ = oldPath;
    ::setenv("LOCPATH", folder_.c_str(), 1);
    oldLocale_ = std::setlocale(LC_NUMERIC, nullptr);
    set_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~DecimalCommaLocale() {
    if (set_) std::setlocale(LC_NUMERIC, oldLocale_.c_str());
    if (hadPath_)
      ::setenv("LOCPATH", oldPath_.c_str(), 1);
    else
      ::unsetenv("LOCPATH");
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  /// True when the process reads and writes numbers with a decimal comma now.
  bool available() const { return set_ && std::localeconv()->decimal_point == std::string(","); }

 private:
  std::string folder_;
  std::string oldLocale_;
  std::string oldPath_;
  bool hadPath_ = false;
  bool set_ = false;
};
