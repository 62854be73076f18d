// links: platform_zelnet
//
// The reading side of compressed file transfers (TransferInflater): the
// zlib stream a peer sends, arriving in pieces.
//
// Input: one byte (the size of the pieces, 0 for all at once), then the
// stream.
//
// Checked: the inflater hands on no more than it is let (a sink that stops
// at 1 MB stops it), and a stream it takes as complete is one zlib itself
// reads to the same bytes.

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/support/fuzztarget.h"
#include "platform/zelnet/transferdeflater.h"
#include "platform/zelnet/transferinflater.h"

using namespace Korvalis::ZEL;

namespace {

constexpr size_t kMaxOutput = 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] ? data[0] : size;
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;
  TransferInflater inflater;
  std::string out;
  bool ok = true;
  for (size_t at = 0; ok && at < length; at += piece) {
    const size_t n = std::min(piece, length - at);
    ok = inflater.take(stream + at, n, [&](const uint8_t* p, size_t k) {
      FUZZ_CHECK(k > 0);
      if (out.size() + k > kMaxOutput) return false;
      out.append(reinterpret_cast<const char*>(p), k);
      return true;
    });
  }
  FUZZ_CHECK(out.size() <= kMaxOutput);
  if (ok && inflater.complete()) {
    std::vector<uint8_t> back(out.size() + 1);
    uLongf backLength = uLongf(back.size());
    FUZZ_CHECK(uncompress(back.data(), &backLength, stream, uLong(length)) == Z_OK);
    FUZZ_CHECK(backLength == out.size() && std::string(reinterpret_cast<char*>(back.data()), backLength) == out);
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "gain " + std::to_string(i % 97) + " mute delay ";
  std::vector<FuzzSeed> seeds;
  // As the library sends it.
  TransferDeflater deflater;
  std::string sent;
  size_t read = 0;
  while (!deflater.ended()) {
    uint8_t chunk[4096];
    const int64_t n = deflater.produce(chunk, sizeof chunk, [&](uint8_t* dst, size_t room) {
      const size_t k = std::min(room, text.size() - read);
      text.copy(reinterpret_cast<char*>(dst), k, read);
      read += k;
      return int64_t(k);
    });
    if (n < 0) break;
    sent.append(reinterpret_cast<char*>(chunk), size_t(n));
  }
  seeds.push_back({"library-pieces", std::string(1, '\x40') + sent});
  // As zlib sends it at its best level.
  uLongf packedLength = compressBound(uLong(text.size()));
  std::vector<uint8_t> packed(packedLength);
  if (compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                Z_BEST_COMPRESSION) == Z_OK)
    seeds.push_back(
        {"zlib-whole", std::string(1, '\0') + std::string(reinterpret_cast<char*>(packed.data()), packedLength)});
  return seeds;
}
