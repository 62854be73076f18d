#pragma once
// A stream that collects a JSON text or UBJSON document in memory and, when
// finished, converts it to the other form into a target stream: remote file
// transfer receives a document in one form and stores it in the other.
//
// Life: created with count 1, the target set, the stream handed to whoever
// writes into it (directly or behind a transforming stream that also answers
// IChainedStream). The conversion runs once, at finish or, at the latest,
// when the last reference goes. The target is retained until then.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "core/storage/memorystreamobject.h"
#include "platform/text/ichainedstream.h"

class ConvertingStream : public Unknown, public IChainedStream {
 public:
  /// toBinary: the collected data is JSON text to be converted to UBJSON;
  /// else UBJSON to be converted to JSON text. No target yet.
  explicit ConvertingStream(bool toBinary);
  /// Finishes when a target is still set.
  ~ConvertingStream() override;
  ConvertingStream(const ConvertingStream&) = delete;
  ConvertingStream& operator=(const ConvertingStream&) = delete;

  /// Answers IStream, IChainedStream and IUnknown (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  // IStream: the collected data in memory.
  int32_t read(void* dst, int32_t count) override { return memory_.read(dst, count); }
  int32_t write(const void* src, int32_t count) override { return memory_.write(src, count); }
  int64_t tell() override { return memory_.tell(); }
  bool isSeekable() const override { return memory_.isSeekable(); }
  int64_t seek(int64_t offset, int32_t mode) override { return memory_.seek(offset, mode); }

  // IChainedStream
  void setTarget(IStream* target) override;
  /// With a target: converts the collected data into it (a document that
  /// does not convert leaves the target with what was written of it and
  /// warns on the debug channel), then
  /// finishes a target that is itself chained, and releases the target.
  /// Without a target: nothing.
  void finish() override;

  bool isToBinary() const { return toBinary_; }

 private:
  MemoryStreamObject memory_;
  ObjectReference<IStream> target_;
  bool toBinary_;
};
