#pragma once
// Shows a file selector on a display and waits for the user.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/files/ifiletyperegistry.h"

class IFileSelectorPresenter {
 public:
  /// Shows a selector in mode (IFileSelector::Mode) offering filters (one
  /// entry each, the first selected; none: every file) with proposedName
  /// (UTF-8) as the name to save under. True with the chosen file's
  /// absolute path in path; false (path untouched) for Cancel or a closed
  /// window.
  virtual bool runFileSelector(int32_t mode, const std::string& proposedName, const std::vector<FileTypeInfo>& filters,
                               std::string& path) = 0;

 protected:
  ~IFileSelectorPresenter() = default;
};
