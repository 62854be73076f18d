#include "simulator/core/files/filestoragecontext.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/io/memorystream.h"
#include "simulator/core/files/filestream.h"
#include "simulator/core/zlib/zlibcompressorstream.h"
#include "simulator/core/zlib/zlibdecompressorstream.h"

namespace Core {
namespace Portable {

namespace {

// The valid bytes of a memory stream.
const void* bytesOf(Core::IO::MemoryStream* stream) { return stream->getData(); }

int lengthOf(Core::IO::MemoryStream* stream) { return stream->getLength(); }

}  // namespace

Core::IO::MemoryStream* readFile(const char* path) {
  if (path == nullptr || *path == 0) return nullptr;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  int64_t size = -1;
  if (fseeko(file, 0, SEEK_END) == 0) size = static_cast<int64_t>(ftello(file));
  if (size < 0 || size > kMaxFileSize || fseeko(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }

  // Sized to the file at once: grown step by step, a large file would be
  // copied again for every step.
  Core::IO::MemoryStream* stream = new Core::IO::MemoryStream(8192);
  if (size > 0 && !stream->allocate(static_cast<int>(size))) {
    delete stream;
    std::fclose(file);
    return nullptr;
  }
  char chunk[16384];
  int64_t total = 0;
  bool ok = true;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof(chunk), file);
    if (n > 0) {
      total += static_cast<int64_t>(n);
      // A file that grows while it is read is still bounded.
      if (total > kMaxFileSize || stream->write(chunk, static_cast<int>(n)) != static_cast<int>(n)) {
        ok = false;
        break;
      }
    }
    if (n < sizeof(chunk)) {
      ok = ok && !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  if (!ok) {
    delete stream;
    return nullptr;
  }
  stream->seek(0, 0);
  return stream;
}

bool fileHolds(const char* path, const void* bytes, int length) {
  if (path == nullptr || *path == 0 || length < 0) return false;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  struct stat status {};
  bool same =
      ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == static_cast<off_t>(length);
  const char* expected = static_cast<const char*>(bytes);
  char chunk[16384];
  for (int done = 0; same && done < length;) {
    const size_t want = std::min(sizeof(chunk), static_cast<size_t>(length - done));
    same = std::fread(chunk, 1, want, file) == want && std::memcmp(chunk, expected + done, want) == 0;
    done += static_cast<int>(want);
  }
  // A file that grew while it was compared holds more than the bytes.
  same = same && std::fgetc(file) == EOF;
  std::fclose(file);
  return same;
}

bool writeFile(const char* path, Core::IO::MemoryStream* stream) {
  if (stream == nullptr) return false;
  // A file that already holds these bytes stays as it is: a periodic save
  // of an unchanged state then neither writes nor syncs anything.
  if (fileHolds(path, bytesOf(stream), lengthOf(stream))) return true;
  FileStream* file = FileStream::openReplacement(path);
  if (file == nullptr) return false;
  int length = lengthOf(stream);
  bool ok = length == 0 || file->write(bytesOf(stream), length) == length;
  ok = file->commit() && ok;
  delete file;
  return ok;
}

FileStorageContext::Implementation::Implementation() : codec(0.1f, 15) {}

FileStorageContext::Implementation& FileStorageContext::Implementation::getShared() {
  static Implementation shared;
  return shared;
}

Core::IO::MemoryStream* FileStorageContext::Implementation::load(const char* path, int mode, int sizeHint) {
  if (mode != kPlain && mode != kDeflate && mode != kInflate) return nullptr;
  Core::IO::MemoryStream* file = readFile(path);
  if (file == nullptr || mode == kPlain) return file;

  // With a size hint the first block already has the expected size.
  int step = mode == kInflate && sizeHint > 0 && sizeHint <= ZlibDecompressorStream::kMaxOutput ? sizeHint : 8192;
  Core::IO::MemoryStream* result = new Core::IO::MemoryStream(step);
  bool ok = mode == kDeflate ? compress(result, file) : decompress(result, file);
  delete file;
  if (!ok) {
    delete result;
    return nullptr;
  }
  return result;
}

bool FileStorageContext::Implementation::save(const char* path, Core::IO::MemoryStream* stream, int mode) {
  if (stream == nullptr) return false;
  if (mode == kPlain) return writeFile(path, stream);
  if (mode != kDeflate && mode != kInflate) return false;
  // Transformed in memory first, so that a file already holding the result
  // is left alone (writeFile).
  Core::IO::MemoryStream transformed(8192);
  const bool ok = mode == kDeflate ? compress(&transformed, stream) : decompress(&transformed, stream);
  return ok && writeFile(path, &transformed);
}

bool FileStorageContext::Implementation::compress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) {
  if (output == nullptr || stream == nullptr) return false;
  return codec.compress(output, bytesOf(stream), lengthOf(stream));
}

bool FileStorageContext::Implementation::decompress(Core::IO::Stream* output, Core::IO::MemoryStream* stream) {
  if (output == nullptr || stream == nullptr) return false;
  return codec.decompress(output, bytesOf(stream), lengthOf(stream));
}

}  // namespace Portable
}  // namespace Core
