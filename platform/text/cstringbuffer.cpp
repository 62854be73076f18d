/*
 * Keeps a growable, zero-terminated 8-bit text in one block owned by a reference-counted object.
 * Construction can fail without an exception, so ok must be checked before the text is used, as
 * clone does.
 */
#include "platform/text/cstringbuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/text/textlibrary.h"

CStringBuffer::CStringBuffer(const char* text, bool immortal) : immortal_(immortal) {
  size_t n = text ? std::strlen(text) : 0;
  // Returning early leaves data_ null, which is how ok reports the failure.
  if (n > 0x7FFFFFF0u) return;
  data_ = static_cast<char*>(core_malloc(n + 1));
  if (!data_) return;
  capacity_ = static_cast<int32_t>(n + 1);
  if (n) std::memcpy(data_, text, n);
  data_[n] = 0;
}

CStringBuffer::~CStringBuffer() { core_free(data_); }

tresult CStringBuffer::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMutableCString>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t CStringBuffer::retain() { return immortal_ ? 0x40000000 : ++count_; }

int32_t CStringBuffer::release() {
  // An immortal object never touches its count, so no release can destroy it.
  if (immortal_) return 0x40000000;
  int32_t n = --count_;
  if (n == 0) delete this;
  return n;
}

bool CStringBuffer::resize(int32_t length) {
  if (length < 0 || length > 0x7FFFFFF0) return false;
  // The extra byte is for the ending zero. With capacity 100, resize(100) needs 101 and gets 150.
  // Shrinking keeps the block.
  if (length + 1 > capacity_) {
    // Grow geometrically so repeated appends stay linear.
    int64_t want = std::max<int64_t>(length + 1, static_cast<int64_t>(capacity_) * 3 / 2);
    if (want > 0x7FFFFFF0) want = length + 1;
    char* grown = static_cast<char*>(core_realloc(data_, static_cast<size_t>(want)));
    if (!grown) return false;
    data_ = grown;
    capacity_ = static_cast<int32_t>(want);
  }
  data_[length] = 0;
  return true;
}

char* CStringBuffer::data() { return data_; }

IMutableCString* CStringBuffer::clone() const {
  auto* copy = new CStringBuffer(data_);
  if (!copy->ok()) {
    // The failed copy still holds its first count, so release destroys it.
    copy->release();
    return nullptr;
  }
  return copy;
}
