#pragma once
// A stream on an open file of the local file system (a file descriptor),
// handed out by the file system. Closed when the last reference goes.

#include "platform/text/istream.h"
#include "platform/text/unknownimplementation.h"

class FileStream final : public UnknownImplementation<IStream> {
 public:
  /// Takes over fd (closes it on destruction).
  explicit FileStream(int fd);

  /// Answers -1 for a negative count or a failed read.
  int32_t read(void* dst, int32_t count) override;
  /// Writes all count bytes (or fails with -1; bytes written before a failure
  /// stay written).
  int32_t write(const void* src, int32_t count) override;
  int64_t tell() override;
  bool isSeekable() const override { return true; }
  /// Clamps to 0..end of file; unknown modes leave the position.
  int64_t seek(int64_t offset, int32_t mode) override;

 private:
  ~FileStream();
  int fd_;
};
