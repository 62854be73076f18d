#pragma once
// A view's style: colours, fonts, metrics and images by name, each read with
// the caller's default for a name the style lacks.

#include <cstdint>

#include "platform/gui/graphics/font.h"
#include "platform/text/iunknown.h"

class IImage;

class IVisualStyle : public IUnknown {
 public:
  static constexpr UID iid{0x8E2B5A37, 0xC14F, 0x4E60, 0xA9, 0x73, 0x0B, 0x52, 0xD8, 0x1E, 0x6C, 0x94};

  virtual uint32_t getColor(const char* name, uint32_t defaultColor) const = 0;
  virtual Font getFont(const char* name, const Font& defaultFont) const = 0;
  virtual float getMetric(const char* name, float defaultValue) const = 0;
  /// The image of that name, lent (the style keeps it); null when none.
  virtual IImage* getImage(const char* name) const = 0;

 protected:
  ~IVisualStyle() = default;
};
