#pragma once

#include <cstdint>

#include "base/io/stream.h"
#include "simulator/core/zlib/zlibcodec.h"

namespace Core {
namespace IO {
class MemoryStream;
}

namespace Portable {

/** Reads and writes whole files, optionally through zlib on the way.
    Modes: 0 plain, 1 deflate, 2 inflate, applied to the bytes as they move
    (load: from the file into memory; save: from memory into the file). */
class FileStorageContext {
 public:
  enum Mode { kPlain = 0, kDeflate = 1, kInflate = 2 };

  virtual ~FileStorageContext() = default;

  /** The whole file at path, transformed by mode, as a new memory stream at
      position 0 (the caller owns it). sizeHint: the expected size after
      inflation (0 when unknown). Null when the file cannot be read, is larger
      than kMaxFileSize, the transformation fails or the mode is unknown. */
  virtual Core::IO::MemoryStream* load(const char* path, int mode, int sizeHint) = 0;

  /** Writes the whole content of stream (lent), transformed by mode, to
      path. The file is replaced in one step: on any failure it keeps its
      previous content and the answer is false. */
  [[nodiscard]] virtual bool save(const char* path, Core::IO::MemoryStream* stream, int mode) = 0;

  /** Deflates (zlib stream) the content of stream into output (both lent);
      output is rewound to 0. Answers success. */
  [[nodiscard]] virtual bool compress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) = 0;
  /** Inflates the content of stream into output (both lent); output is
      rewound to 0. Answers success (false on corrupt data). */
  [[nodiscard]] virtual bool decompress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) = 0;

  class Implementation;
};

/** The storage context with its own zlib codec (level fraction 0.1, zlib
    header). A context belongs to one thread, like its codec. */
class FileStorageContext::Implementation : public FileStorageContext {
 public:
  Implementation();

  /** The shared context of the main thread (created on first use). */
  static Implementation& getShared();

  Core::IO::MemoryStream* load(const char* path, int mode, int sizeHint) override;
  [[nodiscard]] bool save(const char* path, Core::IO::MemoryStream* stream, int mode) override;
  [[nodiscard]] bool compress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) override;
  [[nodiscard]] bool decompress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) override;

  /** The codec (owned by the context). */
  ZlibCodec& getCodec() { return codec; }

 private:
  ZlibCodec codec;
};

/** Files larger than this are not read (the simulator's files are small). */
static constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

/** The whole file at path as a new memory stream at position 0 (the caller
    owns it); an empty file gives an empty stream. Null when the file cannot
    be opened or read, or is larger than kMaxFileSize. */
[[nodiscard]] Core::IO::MemoryStream* readFile(const char* path);

/** True when path names a regular file that holds exactly the length bytes
    at bytes (lent), no more and no fewer; false when it differs or cannot be
    read. */
[[nodiscard]] bool fileHolds(const char* path, const void* bytes, int length);

/** Replaces the file at path with the whole content of stream (lent): a
    temporary file in the same folder is written, synced and renamed over the
    old one. A regular file that already holds exactly that content is left
    untouched (nothing written, synced or renamed) and the answer is true.
    Answers false when anything fails; the old file then stays as it was and
    no temporary file is left. */
[[nodiscard]] bool writeFile(const char* path, Core::IO::MemoryStream* stream);

}  // namespace Portable
}  // namespace Core
