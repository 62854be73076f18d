#pragma once

#include <cstddef>
#include <cstdint>

namespace Korvalis {
namespace ZEL {

/// Writes and reads meter packets, the 1304-byte little-endian records that
/// carry meter levels from a device to its clients:
///
///   0 code ('BM' 8-bit values, 'SM' 16-bit values), 4 size 1304,
///   8 sender id, 12 receiver id, 16 meter kind, 20 reserved (16 bits),
///   22 value count (16 bits), 24 group count (8 bits), 25 reserved,
///   26 groups of {id, first value, value count} (16 bits each, at most 42),
///   280 values (1024 bytes).
///
/// Works on the record's bytes, so it serves any buffer of kRecordSize
/// bytes. Every count is bounded by the record itself: the value count by
/// the 1024 value bytes (1024 'BM' values, 512 'SM' values), the group count
/// by the 42 entries that fit before the values, and every group by the
/// value count.
class MeterPacketCodec {
 public:
  static constexpr size_t kRecordSize = 1304;
  static constexpr size_t kValueOffset = 280;
  static constexpr size_t kValueBytes = 1024;
  static constexpr int kMaxGroups = 42;
  static constexpr uint32_t kCodeBytes = 0x4D42;   // 'BM'
  static constexpr uint32_t kCodeShorts = 0x4D53;  // 'SM'

  struct Group {
    uint16_t id;
    uint16_t first;
    uint16_t count;
  };

  /// The most values a packet of that code can hold; 0 for other codes.
  static int maxValues(uint32_t code);

  /// Clears the record and writes the header and meter kind; no values,
  /// no groups. False for a code other than 'BM' or 'SM'.
  static bool begin(unsigned char* record, uint32_t code, uint32_t senderId, uint32_t meterKind);
  /// Writes normalised levels (clamped to 0 to 1; not-a-number counts as
  /// 0) and sets the value count. False, writing nothing, when count is
  /// negative or more than the record holds.
  [[nodiscard]] static bool setValues(unsigned char* record, const float* levels, int count);
  /// Appends a group entry. False, writing nothing, when the groups are
  /// full or the group reaches beyond the value count.
  [[nodiscard]] static bool addGroup(unsigned char* record, const Group& group);

  /// The simulator's packet: 'BM', the server id as sender, receiver 0,
  /// meter kind 0, one value (the level times 255, truncated), no groups.
  static void buildSimulatorPacket(unsigned char* record, uint32_t serverId, float level);

  /// Reads the values of a received record (given with its size) as
  /// levels into out. Answers the number read, at most maxOut, or -1
  /// when the record is too short, has a foreign code, or claims more
  /// values than it can hold.
  [[nodiscard]] static int readValues(const unsigned char* record, size_t size, float* out, int maxOut);
  /// Reads the group entries; -1 when the record is invalid as for
  /// readValues or a group lies outside the values.
  [[nodiscard]] static int readGroups(const unsigned char* record, size_t size, Group* out, int maxOut);
};

}  // namespace ZEL
}  // namespace Korvalis
