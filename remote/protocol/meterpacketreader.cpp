/*
 * Turns a meter record's raw levels into floats from 0 to 1, bounding the count the record claims
 * before any value is read.
 */
#include "remote/protocol/meterpacketreader.h"

#include <cstring>

using namespace Korvalis::ZEL;

bool MeterPacketReader::getNormalizedValues(float* values, int32_t capacity, const MeterPacket& packet,
                                            int32_t& count) {
  count = 0;
  const uint32_t code = packet.header.code;
  if ((code != kPacketBM && code != kPacketSM) || !values || capacity < 0) return false;
  const bool shorts = code == kPacketSM;
  int32_t n = packet.valueCount;
  // A 16-bit level takes two bytes, so the 1024-byte area holds 512 of them.
  const int32_t fits = shorts ? kMeterValueBytes / 2 : kMeterValueBytes;
  if (n > fits) n = fits;
  if (n > capacity) n = capacity;
  for (int32_t i = 0; i < n; ++i) {
    if (shorts) {
      uint16_t v;
      // Copied bytewise, since a byte array promises no 16-bit alignment.
      std::memcpy(&v, packet.values + 2 * i, sizeof v);
      values[i] = static_cast<float>(v) * (1.0f / 65535.0f);
    } else {
      values[i] = static_cast<float>(packet.values[i]) * (1.0f / 255.0f);
    }
  }
  count = n;
  return true;
}
