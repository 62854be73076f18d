#pragma once
// The GUI library's colour palette, attached to colour parameters.

#include <cstdint>

#include "platform/text/iunknown.h"

class IPalette : public IUnknown {
 public:
  static constexpr UID iid{0xBC2A3778, 0x2BB7, 0x4144, 0x93, 0x2D, 0xDD, 0x5E, 0x85, 0xF4, 0x14, 0x15};
  virtual int32_t countColors() const = 0;
  /// The colour at index (byte 0 red ... byte 3 alpha); false outside
  /// 0..count-1, out unchanged.
  virtual bool getColorAt(uint32_t& out, int32_t index) const = 0;

 protected:
  ~IPalette() = default;
};
