#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "platform/text/istream.h"
#include "platform/zelnet/transferdeflater.h"

/// A stream that reads its source and answers it deflated as one zlib
/// stream (zlib header, 32 KB window; the level chosen block by block, see
/// DeflateLevel): compressed remote file stores read from it. Its length is not known beforehand, so it cannot seek.
///
/// Owns its zlib state; retains its source. A read error of the source (or
/// of zlib) makes this and every later read answer -1. GUI thread only.
class DeflatingStream : public Unknown, public IStream {
 public:
  /// Over source (retained; not null).
  explicit DeflatingStream(IStream* source);
  ~DeflatingStream() override;
  DeflatingStream(const DeflatingStream&) = delete;
  DeflatingStream& operator=(const DeflatingStream&) = delete;

  /// IStream and IUnknown (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// Up to count compressed bytes; 0 once the whole stream was read.
  int32_t read(void* dst, int32_t count) override;
  int32_t write(const void*, int32_t) override { return -1; }
  /// The compressed bytes answered so far.
  int64_t tell() override { return given_; }
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return given_; }

 private:
  ObjectReference<IStream> source_;
  Korvalis::ZEL::TransferDeflater deflater_;
  bool failed_ = false;
  int64_t given_ = 0;
};
