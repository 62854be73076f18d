/*
 * Lays out meter levels in a fixed-size record byte by byte and reads them back; all state is in
 * the caller's buffer. Writing has an order: begin clears the record and stores the code,
 * setValues reads that code to choose the value width, and addGroup checks its range against the
 * stored value count. Both readers validate the record through checkedCount before they touch its
 * contents.
 */
#include "simulator/meterpacketcodec.h"

#include <cmath>
#include <cstring>

namespace Korvalis {
namespace ZEL {

namespace {

constexpr size_t kKindOffset = 16;
constexpr size_t kCountOffset = 22;
constexpr size_t kGroupCountOffset = 24;
// 42 entries of 6 bytes end at 26 + 252 = 278, just before the values at 280.
constexpr size_t kGroupOffset = 26;
constexpr size_t kGroupSize = 6;

// Shifting bytes out gives little-endian order on any host and needs no alignment: 0x1234 is
// stored as 34 12.
void put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Conversion of an out-of-range float to an integer is undefined, so levels must pass through here
// before scaling. Infinity becomes 1.
float clampLevel(float level) {
  if (!(level > 0.f))  // also not-a-number
    return 0.f;
  return level > 1.f ? 1.f : level;
}

// The value count of a valid record, or -1.
int checkedCount(const unsigned char* record, size_t size) {
  if (!record || size < MeterPacketCodec::kRecordSize) return -1;
  const int limit = MeterPacketCodec::maxValues(get32(record));
  const int count = get16(record + kCountOffset);
  // The zero limit needs its own test: a record with a foreign code and a count of 0 would pass
  // the comparison.
  if (limit == 0 || count > limit) return -1;
  return count;
}

}  // namespace

int MeterPacketCodec::maxValues(uint32_t code) {
  if (code == kCodeBytes) return static_cast<int>(kValueBytes);
  if (code == kCodeShorts) return static_cast<int>(kValueBytes / 2);
  return 0;
}

bool MeterPacketCodec::begin(unsigned char* record, uint32_t code, uint32_t senderId, uint32_t meterKind) {
  if (!record || maxValues(code) == 0) return false;
  std::memset(record, 0, kRecordSize);
  put32(record, code);
  put32(record + 4, static_cast<uint32_t>(kRecordSize));
  put32(record + 8, senderId);
  put32(record + 12, 0);
  put32(record + kKindOffset, meterKind);
  return true;
}

// Call this after begin and before addGroup. A later call with a smaller count does not adjust
// existing groups, and readGroups refuses a record whose groups reach past the count.
bool MeterPacketCodec::setValues(unsigned char* record, const float* levels, int count) {
  if (!record) return false;
  const uint32_t code = get32(record);
  if (count < 0 || count > maxValues(code) || (count > 0 && !levels)) return false;
  unsigned char* values = record + kValueOffset;
  for (int i = 0; i < count; i++) {
    const float level = clampLevel(levels[i]);
    // The fraction is cut off: 0.5 gives 127 as a byte (from 127.5) and 32767 as 16 bits; 1.0
    // gives 255 or 65535.
    if (code == kCodeBytes)
      values[i] = static_cast<unsigned char>(level * 255.f);
    else
      put16(values + 2 * i, static_cast<uint16_t>(level * 65535.f));
  }
  put16(record + kCountOffset, static_cast<uint16_t>(count));
  return true;
}

bool MeterPacketCodec::addGroup(unsigned char* record, const Group& group) {
  if (!record) return false;
  const int groups = record[kGroupCountOffset];
  const int values = get16(record + kCountOffset);
  // The sum is made in int, so it cannot wrap at 65536. With 10 values, first 8 and count 2 fit,
  // while count 3 is refused.
  if (groups >= kMaxGroups || static_cast<int>(group.first) + group.count > values) return false;
  unsigned char* entry = record + kGroupOffset + kGroupSize * static_cast<size_t>(groups);
  put16(entry, group.id);
  put16(entry + 2, group.first);
  put16(entry + 4, group.count);
  record[kGroupCountOffset] = static_cast<unsigned char>(groups + 1);
  return true;
}

void MeterPacketCodec::buildSimulatorPacket(unsigned char* record, uint32_t serverId, float level) {
  begin(record, kCodeBytes, serverId, 0);
  // The byte is the level times 255 truncated toward zero, as the
  // application expects; setValues does the same.
  (void)setValues(record, &level, 1);  // one value always fits
}

int MeterPacketCodec::readValues(const unsigned char* record, size_t size, float* out, int maxOut) {
  const int count = checkedCount(record, size);
  if (count < 0) return -1;
  const bool bytes = get32(record) == kCodeBytes;
  const unsigned char* values = record + kValueOffset;
  // Values beyond maxOut are dropped without notice, and a maxOut of zero or less reads nothing.
  const int n = count < maxOut ? count : (maxOut > 0 ? maxOut : 0);
  for (int i = 0; i < n; i++) out[i] = bytes ? values[i] / 255.f : get16(values + 2 * i) / 65535.f;
  return n;
}

int MeterPacketCodec::readGroups(const unsigned char* record, size_t size, Group* out, int maxOut) {
  const int count = checkedCount(record, size);
  if (count < 0) return -1;
  const int groups = record[kGroupCountOffset];
  // The count byte can claim up to 255 groups, but a 43rd entry would start at 278 and run into
  // the values.
  if (groups > kMaxGroups) return -1;
  int n = 0;
  for (int g = 0; g < groups; g++) {
    const unsigned char* entry = record + kGroupOffset + kGroupSize * static_cast<size_t>(g);
    Group group{get16(entry), get16(entry + 2), get16(entry + 4)};
    // Groups are checked even when out is already full, so one bad entry rejects the whole record.
    // Entries copied before it stay in out and must be ignored after -1.
    if (static_cast<int>(group.first) + group.count > count) return -1;
    if (n < maxOut) out[n++] = group;
  }
  return n;
}

}  // namespace ZEL
}  // namespace Korvalis
