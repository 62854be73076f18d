#pragma once

#include <cstdint>
#include <limits>

#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "platform/text/ichainedstream.h"
#include "platform/zelnet/transferinflater.h"

/// A stream that inflates the one zlib stream (zlib header, 32 KB window)
/// written into it and writes the inflated bytes into its target, as they
/// come. Compressed remote file transfers arrive through it.
///
/// Owns its zlib state; retains its target until finish. A malformed
/// stream, bytes after its end, inflated bytes past the limit or a target
/// that refuses bytes make every later write answer -1. GUI thread only.
class InflatingStream : public Unknown, public IChainedStream {
 public:
  /// Writes into target (retained; may be null until setTarget) at most
  /// limit inflated bytes: a few compressed bytes can stand for gigabytes.
  explicit InflatingStream(IStream* target = nullptr, int64_t limit = std::numeric_limits<int64_t>::max());
  ~InflatingStream() override;
  InflatingStream(const InflatingStream&) = delete;
  InflatingStream& operator=(const InflatingStream&) = delete;

  /// IStream, IChainedStream and IUnknown (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// Nothing to read: -1.
  int32_t read(void*, int32_t) override { return -1; }
  /// Inflates count bytes into the target; count, or -1 (see above).
  int32_t write(const void* src, int32_t count) override;
  /// The compressed bytes taken so far.
  int64_t tell() override { return taken_; }
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return taken_; }

  void setTarget(IStream* target) override { target_.assign(target); }
  /// Finishes a target that is itself chained, then lets go of it.
  void finish() override;

  /// True once the whole zlib stream (up to its end) was written, without
  /// a failure.
  bool isComplete() const { return inflater_.complete() && !failed_; }

 private:
  Korvalis::ZEL::TransferInflater inflater_;
  bool failed_ = false;
  int64_t taken_ = 0;
  int64_t produced_ = 0;  // inflated bytes written into the target
  int64_t limit_;
  ObjectReference<IStream> target_;
};
