#pragma once
// The member names of one document being read, so that equal names share
// one text buffer (a document repeats the same few names many times). The
// cache lives for one load only: names from outside input never become
// process-lifetime texts. It holds at most kMaxNames names; beyond that,
// and when memory runs out, names are handed back uncached.
//
// Ownership: the cache holds one reference to each cached buffer; the
// attributes that take a name share its buffer and keep it after the cache
// is gone.

#include <cstdint>

#include "core/text/cstring.h"

class NameCache {
 public:
  static constexpr int32_t kMaxNames = 4096;

  NameCache() = default;
  ~NameCache();
  NameCache(const NameCache&) = delete;
  NameCache& operator=(const NameCache&) = delete;

  /// name (NUL-terminated, lent) as a CString: the cached one when name was
  /// seen before, else a new one (cached while there is room). The answer is
  /// valid until the next call; an empty name gives an empty CString.
  const CString& get(const char* name);
  /// The names cached.
  int32_t count() const { return count_; }

 private:
  struct Slot {
    uint32_t hash = 0;
    CString name;  // empty: a free slot
  };
  [[nodiscard]] bool grow();

  Slot* slots_ = nullptr;
  uint32_t mask_ = 0;
  int32_t count_ = 0;
  CString uncached_;
};
