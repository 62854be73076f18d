#pragma once

#include <string>
#include <vector>

#include "core/text/cstring.h"

/// What the user is told after a reset that left settings as they were:
/// their device has no entry that means the default there (DeviceDefault).
///
/// Holds nothing; GUI thread.
class ResetNotice {
 public:
  /// The sentence naming the settings (parameter names: a band's type
  /// "eqtypeN" is "band N"); empty for no names.
  static std::u16string textOf(const std::vector<CString>& names);
  /// Shows textOf in an alert; nothing when names is empty or no alert can
  /// be made.
  static void tell(const std::vector<CString>& names);
};
