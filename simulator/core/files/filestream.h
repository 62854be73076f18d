#pragma once

#include <cstdio>

#include "base/io/stream.h"

namespace Core {
namespace Portable {

/** A stream over a file of the C library.

    A stream from open() reads or writes the file itself. A stream from
    openReplacement() writes a new temporary file beside the target, named
    ".<target name>.plindor-tmp-" and six random letters or digits; commit()
    flushes it to the disk and renames it over the target in one step, so the
    target is always either the old file or the complete new one. A
    replacement that is not committed (a failed write, or destruction without
    commit) is removed and the old file stays.

    Owns the file handle; destruction closes it. */
class FileStream : public Core::IO::Stream {
 public:
  /** What follows ".<target name>." in a replacement's name. */
  static constexpr const char* kReplacementTag = "plindor-tmp-";

  /** Opens path with an fopen mode ("rb", "w+b", ...). Null when the file
      cannot be opened. The caller owns the result. */
  [[nodiscard]] static FileStream* open(const char* path, const char* mode);

  /** Creates a temporary file in the folder of path for writing the new
      content of path. Null when it cannot be created (missing folder, no
      permission, path too long). The caller owns the result. */
  [[nodiscard]] static FileStream* openReplacement(const char* path);

  /** Removes replacements of path that were left behind (by a process that
      ended between openReplacement() and commit()): the regular files in
      the folder of path named as openReplacement() names them, last changed
      more than maxAgeSeconds ago. Answers how many were removed. */
  static int removeStaleReplacements(const char* path, int maxAgeSeconds);

  /** Takes over an open file handle (closed on destruction). */
  explicit FileStream(FILE* file);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  int64_t tell() override;
  int64_t seek(int64_t offset, int mode) override;
  int read(void* buffer, int count) override;
  /** Answers count, or -1 when not all bytes could be written; a failed
      write also makes commit() fail. */
  int write(const void* data, int count) override;
  Core::IO::BufferProvider* getBufferProvider() override { return nullptr; }

  /** Replacement streams only: flushes and syncs the temporary file, closes
      it and renames it over the target. Answers false (and removes the
      temporary file, keeping the old target) when any write failed or any
      of these steps fails. A plain stream just closes, answering whether
      the buffered data could be written. */
  [[nodiscard]] bool commit();

  /** True while the file is open. */
  bool isOpen() const { return file != nullptr; }

 private:
  FILE* file;
  char* temporaryPath;  ///< replacement only: the file being written
  char* targetPath;     ///< replacement only: the file to replace
  bool writeFailed;

  void discard();
};

}  // namespace Portable
}  // namespace Core
