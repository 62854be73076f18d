#pragma once
// The GUI library's font description. Texts are UTF-8. An empty face name
// is the default face ("DejaVu Sans"); a size that is not a finite number
// above 0 is the default size.

#include <cstdint>
#include <string>

struct Font {
  enum Style : int32_t { kBold = 1, kItalic = 2, kUnderline = 4 };

  std::string faceName;
  float size = 0;
  int32_t style = 0;   ///< Style bits
  int32_t extra1 = 0;  ///< copied as it is
  int32_t extra2 = 0;  ///< copied as it is
  std::string secondText;

  bool operator==(const Font&) const = default;
};
