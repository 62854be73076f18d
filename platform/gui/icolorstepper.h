#pragma once
// Stepping through a palette from a given colour: how a colour control moves
// to the next or the previous colour.

#include <cstdint>

#include "platform/text/iunknown.h"

class IColorStepper : public IUnknown {
 public:
  static constexpr UID iid{0xF1B7737D, 0x26CA, 0x45CE, 0x93, 0x38, 0x1C, 0x69, 0x3C, 0x17, 0xD6, 0x50};
  /// The colour after current.
  virtual uint32_t getNextColor(uint32_t current) const = 0;
  /// The colour before current.
  virtual uint32_t getPreviousColor(uint32_t current) const = 0;

 protected:
  ~IColorStepper() = default;
};
