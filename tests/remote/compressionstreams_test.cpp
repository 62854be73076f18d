// The streams of compressed file transfers: what DeflatingStream answers
// inflates through InflatingStream to the same bytes, shrinking what can
// shrink and storing what cannot; a broken stream is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/storage/memorystreamobject.h"
#include "remote/files/deflatingstream.h"
#include "remote/files/inflatingstream.h"

namespace {

std::string readAll(IStream& stream, int32_t piece) {
  std::string out;
  std::string buffer(static_cast<size_t>(piece), '\0');
  for (int32_t n; (n = stream.read(buffer.data(), piece)) > 0;) out.append(buffer.data(), static_cast<size_t>(n));
  return out;
}

}  // namespace

TEST(CompressionStreams, RoundTripShrinksWhatCanShrinkAndStoresTheRest) {
  // Text, 5 MB of noise, 5 MB of text, read as fast as memory goes: the
  // sender deflates only where that is faster than sending plain (here it
  // is not; a slow link is DeflateLevel's test), and stored blocks cost
  // next to nothing beside the data.
  const std::string line = "the quick brown fox jumps over the lazy dog; ";
  std::string text, moreText;
  while (text.size() < 1024 * 1024) text += line;
  while (moreText.size() < 5 * 1024 * 1024) moreText += line;
  std::string noise(5 * 1024 * 1024, '\0');
  uint64_t x = 88172645463325252ull;
  for (size_t i = 0; i + 8 <= noise.size(); i += 8) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::memcpy(noise.data() + i, &x, 8);
  }
  const std::string data = text + noise + moreText;

  auto source = makeObject<MemoryStreamObject>();
  ASSERT_TRUE(source->allocate(static_cast<int32_t>(data.size())));
  ASSERT_EQ(source->write(data.data(), static_cast<int32_t>(data.size())), static_cast<int32_t>(data.size()));
  (void)source->seek(0, 0);
  auto deflating = adoptReference<IStream>(new DeflatingStream(source.get()));
  const std::string compressed = readAll(*deflating, 4096);  // in chunks, as a store reads it
  EXPECT_GT(compressed.size(), noise.size());
  EXPECT_LE(compressed.size(), data.size() + data.size() / 100);

  auto sink = makeObject<MemoryStreamObject>();
  ASSERT_TRUE(sink->allocate(static_cast<int32_t>(data.size())));
  auto inflating = makeObject<InflatingStream>(sink.get());
  for (size_t at = 0; at < compressed.size(); at += 4096) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(4096, compressed.size() - at));
    ASSERT_EQ(inflating->write(compressed.data() + at, n), n);
  }
  EXPECT_TRUE(inflating->isComplete());
  ASSERT_EQ(sink->getLength(), static_cast<int32_t>(data.size()));
  EXPECT_TRUE(std::string(static_cast<const char*>(sink->getData()), data.size()) == data);

  // Sinks that hold the whole data from the start: a default stream grows in
  // small steps, and copying 11 MB at each step is what would take the time.
  const auto sizedSink = [&data] {
    auto stream = makeObject<MemoryStreamObject>();
    EXPECT_TRUE(stream->allocate(static_cast<int32_t>(data.size())));
    return stream;
  };

  // A stream cut short is not complete; bytes after its end are refused.
  auto cut = makeObject<InflatingStream>(makeObject<MemoryStreamObject>().get());
  ASSERT_EQ(cut->write(compressed.data(), 1000), 1000);
  EXPECT_FALSE(cut->isComplete());
  auto extra = makeObject<InflatingStream>(sizedSink().get());
  const std::string withTail = compressed + "x";
  EXPECT_EQ(extra->write(withTail.data(), static_cast<int32_t>(withTail.size())), -1);
  EXPECT_FALSE(extra->isComplete());

  // A device's few compressed bytes may not grow past the limit; up to it
  // they inflate whole.
  const auto limited = static_cast<int64_t>(data.size());
  auto atLimit = makeObject<InflatingStream>(sizedSink().get(), limited);
  EXPECT_EQ(atLimit->write(compressed.data(), static_cast<int32_t>(compressed.size())),
            static_cast<int32_t>(compressed.size()));
  EXPECT_TRUE(atLimit->isComplete());
  auto overLimit = makeObject<InflatingStream>(sizedSink().get(), limited - 1);
  EXPECT_EQ(overLimit->write(compressed.data(), static_cast<int32_t>(compressed.size())), -1);
  EXPECT_FALSE(overLimit->isComplete());
}
