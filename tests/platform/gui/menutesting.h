#pragma once
// What the tests read of a menu: its entries as short texts.

#include <string>
#include <vector>

#include "platform/gui/menus/imenu.h"

/// The entries of menu: "-" for a separator, else the title (ASCII; any
/// other character reads '?').
inline std::vector<std::string> menuEntries(const IMenu* menu) {
  std::vector<std::string> out;
  MenuItem item;
  for (int32_t i = 0; menu && menu->getItem(i, item); ++i) {
    std::string title;
    for (char16_t c : item.title) title += c < 0x80 ? static_cast<char>(c) : '?';
    out.push_back(item.kind == MenuItem::kSeparator ? "-" : title);
  }
  return out;
}
