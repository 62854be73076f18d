#pragma once
// The GUI library's image, as parameters carry it for views to draw.

#include <cstdint>

#include "platform/text/iunknown.h"

class IImage : public IUnknown {
 public:
  static constexpr UID iid{0x184C6791, 0x8392, 0x4569, 0xA1, 0x5D, 0x88, 0x3E, 0xA9, 0x5A, 0x6D, 0xC5};
  /// Size in pixels.
  virtual int32_t getWidth() const = 0;
  virtual int32_t getHeight() const = 0;

 protected:
  ~IImage() = default;
};
