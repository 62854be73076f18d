#pragma once
// The GUI helper's key formatter: keys as the user reads them.

#include <string>

class KeyFormatter {
 public:
  /// key (any spelling the command table reads, UTF-8) in its display form:
  /// modifiers "Ctrl", "Alt", "Shift", "Meta" in that order, each followed by
  /// "+", then the key, a single letter in upper case ("ctrl+shift+q" shows
  /// as "Ctrl+Shift+Q"). A key the table does not read is shown as given,
  /// so a list of assignments never loses an entry. Null shows as "".
  static std::u16string toDisplayText(const char* key);
};
