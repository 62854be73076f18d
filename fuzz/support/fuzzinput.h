// Splits a fuzz input into the pieces a target hands to its reader: single
// bytes for choices and length-prefixed chunks. Reading past the end gives
// zeros and empty chunks, so every input splits somehow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class FuzzInput {
 public:
  // The bytes are lent and must outlive the object.
  FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

  bool empty() const { return at == size; }
  size_t remaining() const { return size - at; }

  // The next byte, 0 past the end.
  uint8_t byte() { return at < size ? data[at++] : 0; }

  // The next two bytes as a little-endian number, 0 past the end.
  uint16_t word() {
    const uint16_t low = byte();
    return uint16_t(low | (byte() << 8));
  }

  // The next chunk: a two-byte length, then that many bytes (fewer at the
  // end of the input).
  std::string_view chunk() { return take(word()); }

  // The next `count` bytes (fewer at the end of the input).
  std::string_view take(size_t count) {
    if (count > size - at) count = size - at;
    const std::string_view piece(reinterpret_cast<const char*>(data + at), count);
    at += count;
    return piece;
  }

  // All bytes that are left.
  std::string_view rest() { return take(size - at); }

 private:
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// The seed-side counterpart of FuzzInput::chunk: appends a two-byte length
// and the bytes.
inline void appendChunk(std::string& out, std::string_view bytes) {
  const size_t n = bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF;
  out.push_back(char(n & 0xFF));
  out.push_back(char(n >> 8));
  out.append(bytes.substr(0, n));
}
