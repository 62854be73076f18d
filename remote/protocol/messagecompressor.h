#pragma once
// The zlib streams of one thread for the compressed message bodies ("MZ",
// "BZ"): one complete zlib stream per body (zlib header, deflate, 32 KB
// window). Each thread has its own, made on its first compressed body and
// freed when the thread ends; between bodies only the streams are reset.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class MessageCompressor {
 public:
  /// The compressor of the calling thread (lent; it lives until the thread
  /// ends). Null when zlib could not be set up.
  static MessageCompressor* current();

  ~MessageCompressor();
  MessageCompressor(const MessageCompressor&) = delete;
  MessageCompressor& operator=(const MessageCompressor&) = delete;

  /// Replaces out with data compressed as one zlib stream (middle
  /// compression level). False when zlib fails (out then unspecified).
  [[nodiscard]] bool deflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
  /// Replaces out with the inflated zlib stream in data. False (out then
  /// unspecified) when the stream is malformed or truncated, when bytes
  /// follow its end, or when it inflates to more than limit bytes: nothing
  /// beyond the limit is ever held in memory, and a body refused for its
  /// size holds at most 1 MiB while it is inflated.
  [[nodiscard]] bool inflate(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out);

 private:
  MessageCompressor();
  bool ready() const { return inflaterReady_ && deflaterReady_; }
  enum class Inflated { kEnded, kTooLarge, kMalformed };
  /// Inflates the stream in data from its start into *out (grown as it
  /// fills) or, with out null, only counts its bytes; total grows by the
  /// bytes made. kTooLarge as soon as more than limit bytes come out.
  Inflated inflateInto(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>* out, size_t& total);

  z_stream inflater_{};
  z_stream deflater_{};
  bool inflaterReady_ = false;
  bool deflaterReady_ = false;
};
