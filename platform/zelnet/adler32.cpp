#include "platform/zelnet/adler32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Korvalis::ZEL {

namespace {

constexpr uint32_t kBase = 65521;

#if defined(__x86_64__)
// Blocks of this many bytes (32 at a time) keep every 32-bit lane below
// 2^32 before the sums are taken modulo kBase.
constexpr size_t kBlock = 2048;

__attribute__((target("avx2"))) uint32_t adlerAvx2(uint32_t adler, const uint8_t* p, size_t size) {
  uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                           13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i zero = _mm256_setzero_si256();
  while (size >= 32) {
    const size_t n = (size < kBlock ? size : kBlock) & ~size_t(31);
    // Per 32 bytes: s1 grows by their sum; s2 by 32 times the s1 before
    // them plus their sum weighted 32 .. 1.
    __m256i sums = zero;      // byte sums, in 64-bit lanes
    __m256i before = zero;    // the byte sums before each 32 bytes, summed
    __m256i weighted = zero;  // weighted sums, in 32-bit lanes
    for (size_t i = 0; i < n; i += 32) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      before = _mm256_add_epi32(before, sums);
      sums = _mm256_add_epi32(sums, _mm256_sad_epu8(bytes, zero));
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
    }
    alignas(32) uint32_t s[8], b[8], w[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(s), sums);
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), before);
    _mm256_store_si256(reinterpret_cast<__m256i*>(w), weighted);
    uint64_t byteSum = 0, beforeSum = 0, weightedSum = 0;
    for (int i = 0; i < 8; ++i) {
      byteSum += s[i];
      beforeSum += b[i];
      weightedSum += w[i];
    }
    s2 = uint32_t((s2 + uint64_t(s1) * n + 32 * beforeSum + weightedSum) % kBase);
    s1 = uint32_t((s1 + byteSum) % kBase);
    p += n;
    size -= n;
  }
  return uint32_t(adler32((s2 << 16) | s1, p, uInt(size)));
}

bool haveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

}  // namespace

uint32_t updateAdler32(uint32_t adler, const uint8_t* data, size_t size) {
  if (size == 0) return adler;
#if defined(__x86_64__)
  if (haveAvx2()) return adlerAvx2(adler, data, size);
#endif
  while (size > 0) {
    const uInt n = size > 0x40000000 ? 0x40000000 : uInt(size);
    adler = uint32_t(adler32(adler, data, n));
    data += n;
    size -= n;
  }
  return adler;
}

}  // namespace Korvalis::ZEL
