#pragma once
// Reads the levels of a meter record ("BM", "SM") that a device sends; what
// the levels mean belongs to the speaker model.

#include <cstdint>

#include "protocol/protocolrecords.h"

class MeterPacketReader {
 public:
  /// Fills values with the packet's levels, normalised: a "BM" byte times
  /// 1/255, an "SM" 16-bit value times 1/65535. The count is the packet's
  /// value count, bounded by what its value area holds (1024 bytes) and by
  /// capacity; count receives it. False (count 0, nothing written) for any
  /// other code, a null buffer or a negative capacity.
  [[nodiscard]] static bool getNormalizedValues(float* values, int32_t capacity,
                                                const Korvalis::ZEL::MeterPacket& packet, int32_t& count);
};
