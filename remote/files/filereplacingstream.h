#pragma once

#include <cstdint>

#include "core/object/unknown.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"
#include "platform/text/istream.h"

/// A stream whose writes become the new contents of a file, which replaces
/// the file only when commit() succeeds (see FileReplacer): a retrieve
/// writes what arrives straight to the disk rather than gathering it in
/// memory first.
///
/// Owns its temporary file until commit; destroyed without a commit (or
/// after a failed write) it removes it and the file stays as it was.
/// Write-only and not seekable. GUI thread only.
class FileReplacingStream : public Unknown, public IStream {
 public:
  FileReplacingStream() = default;
  FileReplacingStream(const FileReplacingStream&) = delete;
  FileReplacingStream& operator=(const FileReplacingStream&) = delete;

  /// Starts the replacement of target; false when its temporary file
  /// cannot be made.
  [[nodiscard]] bool begin(const FileLocation& target) { return replacer_.begin(target); }
  /// Puts what was written in the file's place; false (file unchanged) on
  /// any failure, or when a write failed before.
  [[nodiscard]] bool commit() { return replacer_.commit(); }
  /// Drops what was written; the file stays as it was.
  void abandon() { replacer_.abandon(); }

  /// IStream and IUnknown (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  int32_t read(void*, int32_t) override { return -1; }
  /// Adds count bytes; -1 when the replacement is not under way or the
  /// write failed (it is abandoned then).
  int32_t write(const void* src, int32_t count) override;
  /// The bytes written so far.
  int64_t tell() override { return written_; }
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return written_; }

 private:
  FileReplacer replacer_;
  int64_t written_ = 0;
};
