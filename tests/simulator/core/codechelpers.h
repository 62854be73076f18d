#pragma once
// Helpers shared by the codec tests: streams over strings, a chunked
// stream, and short ways to write and read trees.

#include <string>

#include "base/io/memorystream.h"
#include "base/io/stream.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/json/binaryreader.h"
#include "simulator/core/json/binarywriter.h"
#include "simulator/core/json/jsonreader.h"
#include "simulator/core/json/jsonwriter.h"

namespace CodecTest {

// A read stream that hands out at most `chunk` bytes per read, so that the
// readers' block boundaries fall inside names, texts and numbers.
class ChunkedStream : public Core::IO::Stream {
 public:
  ChunkedStream(std::string data, int chunk) : data(std::move(data)), chunk(chunk) {}
  int64_t tell() override { return pos; }
  int64_t seek(int64_t offset, int mode) override {
    int64_t p = mode == 0 ? offset : mode == 1 ? pos + offset : int64_t(data.size()) + offset;
    pos = p < 0 ? 0 : p > int64_t(data.size()) ? int64_t(data.size()) : p;
    return pos;
  }
  int read(void* dst, int count) override {
    int n = int(data.size() - size_t(pos));
    n = n < count ? n : count;
    n = n < chunk ? n : chunk;
    if (n > 0) data.copy(static_cast<char*>(dst), size_t(n), size_t(pos));
    pos += n;
    return n;
  }
  int write(const void*, int) override { return -1; }

 private:
  std::string data;
  int chunk;
  int64_t pos = 0;
};

// A write stream that takes `budget` bytes and then refuses.
class FullStream : public Core::IO::Stream {
 public:
  explicit FullStream(int budget) : budget(budget) {}
  std::string taken;
  int64_t tell() override { return int64_t(taken.size()); }
  int64_t seek(int64_t, int) override { return int64_t(taken.size()); }
  int read(void*, int) override { return 0; }
  int write(const void* src, int count) override {
    int n = count < budget ? count : budget;
    taken.append(static_cast<const char*>(src), size_t(n));
    budget -= n;
    return n == count ? count : -1;
  }

 private:
  int budget;
};

inline std::string bytesOf(Core::IO::MemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

inline std::string writeJson(const Core::Portable::Attributes& tree, bool compact) {
  Core::IO::MemoryStream stream;
  Core::Text::Json::Writer writer(stream, compact);
  EXPECT_TRUE(tree.emit(writer));
  EXPECT_TRUE(writer.flush());
  return bytesOf(stream);
}

inline std::string writeBinary(const Core::Portable::Attributes& tree) {
  Core::IO::MemoryStream stream;
  Core::Text::Json::BinaryWriter writer(stream);
  EXPECT_TRUE(tree.emit(writer));
  return bytesOf(stream);
}

inline bool readJson(const std::string& text, Core::Portable::Attributes& into, int chunk = 1 << 20) {
  ChunkedStream stream(text, chunk);
  Core::Portable::AttributesBuilder builder(into);
  Core::Text::Json::Reader reader(stream, builder);
  return reader.parseDocument();
}

inline bool readBinary(const std::string& bytes, Core::Portable::Attributes& into, int chunk = 1 << 20) {
  ChunkedStream stream(bytes, chunk);
  Core::Portable::AttributesBuilder builder(into);
  Core::Text::Json::BinaryReader reader(stream, builder);
  return reader.parseDocument();
}

// Reads and writes again compactly: the shortest way to compare trees.
inline std::string jsonRoundTrip(const std::string& text, bool* ok = nullptr) {
  Core::Portable::Attributes tree;
  const bool read = readJson(text, tree);
  if (ok) *ok = read;
  return writeJson(tree, true);
}

}  // namespace CodecTest
