// The application's stream interface over lent bytes, handing out at most
// `chunk` bytes per read (0: all that is asked for), so that a parser's
// pieces end anywhere in its input. Reads only; seeks are clamped.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/object/object.h"
#include "core/object/unknown.h"
#include "core/storage/istream.h"

class ChunkedStreamObject : public Unknown, public IStream {
 public:
  // The bytes are lent and must outlive the object.
  ChunkedStreamObject(std::string_view bytes, int32_t chunk) : bytes_(bytes), chunk_(chunk) {}

  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IStream>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Unknown)

  int32_t read(void* dst, int32_t count) override {
    if (count < 0 || !dst) return -1;
    int64_t n = int64_t(bytes_.size()) - position_;
    if (n > count) n = count;
    if (chunk_ > 0 && n > chunk_) n = chunk_;
    if (n > 0) std::memcpy(dst, bytes_.data() + position_, size_t(n));
    position_ += n;
    return int32_t(n);
  }
  int32_t write(const void*, int32_t) override { return -1; }
  int64_t tell() override { return position_; }
  bool isSeekable() const override { return true; }
  int64_t seek(int64_t offset, int32_t mode) override {
    const int64_t from = mode == 1 ? position_ : mode == 2 ? int64_t(bytes_.size()) : 0;
    const int64_t to = from + offset;
    position_ = to < 0 ? 0 : to > int64_t(bytes_.size()) ? int64_t(bytes_.size()) : to;
    return position_;
  }

 private:
  std::string_view bytes_;
  int32_t chunk_;
  int64_t position_ = 0;
};
