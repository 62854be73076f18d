#include "simulator/core/files/filestoragecontext.h"

#include <cstdio>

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

bool writeFile(const char* path, Core::IO::MemoryStream* stream) {
  if (stream == nullptr) return false;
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
  FileStream* file = FileStream::openReplacement(path);
  if (file == nullptr) return false;
  bool ok = mode == kDeflate ? compress(file, stream) : decompress(file, stream);
  ok = ok && file->commit();  // an uncommitted replacement is removed
  delete file;
  return ok;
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
