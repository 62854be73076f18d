#pragma once

#include <array>
#include <cstdint>

class IParameter;

/// The parameters whose user edit ended recently, with the tick of the end:
/// at most kCapacity entries, oldest first, one per parameter. A device value
/// for such a parameter is held back for kHoldMs after the edit ended, so
/// that the device's answers to the values sent during the edit do not make
/// the control jump back.
///
/// Entries are compared by identity only and hold no reference (a parameter
/// that goes away leaves a harmless entry that ages out). A fixed table,
/// searched linearly. GUI thread only.
class RecentEdits {
 public:
  static constexpr int32_t kCapacity = 64;
  static constexpr int64_t kHoldMs = 1000;

  /// Records that the edit of parameter ended at now: an entry it had is
  /// dropped, the oldest entries go while the table is full, then the new
  /// entry is appended.
  void remember(const IParameter* parameter, int64_t now);
  /// True when parameter has an entry and now minus its tick is below
  /// kHoldMs (a clock that went back counts as recent too).
  bool endedRecently(const IParameter* parameter, int64_t now) const;
  /// The tick at which parameter's hold ends (its entry's tick plus
  /// kHoldMs); 0 when it has no entry.
  int64_t holdEnd(const IParameter* parameter) const;
  /// Drops the entry of parameter, if any.
  void forget(const IParameter* parameter);
  /// Drops every entry.
  void clear() { count_ = 0; }

  int32_t count() const { return count_; }
  /// The parameter of entry index (oldest first), null outside the table.
  const IParameter* parameterAt(int32_t index) const;
  /// The tick of entry index, 0 outside the table.
  int64_t tickAt(int32_t index) const;

 private:
  struct Entry {
    const IParameter* parameter = nullptr;
    int64_t tick = 0;
  };
  int32_t find(const IParameter* parameter) const;
  void removeAt(int32_t index);

  std::array<Entry, kCapacity> entries_{};
  int32_t count_ = 0;
};
