/*
 * Keeps a whole byte stream in one string: writes go to its end, while reads move a separate
 * position forward from the start. What a writer has put in can therefore be parsed from the same
 * object without seeking back.
 */
#pragma once
// The in-memory byte stream of the text library tests.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/text/istream.h"

// A byte stream over a std::string; can refuse writes beyond a limit.
class ByteStream final : public IStream {
 public:
  explicit ByteStream(std::string data = {}) : data_(std::move(data)) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IStream>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  int32_t retain() override { return ++count_; }
  int32_t release() override { return --count_; }  // lives on the test's stack
  int32_t read(void* dst, int32_t count) override {
    if (count < 0) return -1;
    // Cuts the request to what is left: at position 3 of 5 bytes, asking for 4 gives 2, and at the
    // end the result is 0. The position must not lie beyond the data, or the difference would
    // wrap.
    int32_t n = std::min<int32_t>(count, static_cast<int32_t>(data_.size() - pos_));
    std::memcpy(dst, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return n;
  }
  int32_t write(const void* src, int32_t count) override {
    // A write that would pass the limit is refused whole; no part of it is stored.
    if (count < 0 || data_.size() + static_cast<size_t>(count) > limit_) return -1;
    data_.append(static_cast<const char*>(src), static_cast<size_t>(count));
    return count;
  }
  int64_t tell() override { return static_cast<int64_t>(pos_); }
  bool isSeekable() const override { return true; }
  // The origin is ignored, so the offset counts from the start.
  int64_t seek(int64_t offset, int32_t) override { return static_cast<int64_t>(pos_ = static_cast<size_t>(offset)); }

  std::string data_;
  size_t pos_ = 0;
  size_t limit_ = SIZE_MAX;
  int32_t count_ = 1;
};
