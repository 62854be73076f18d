/*
 * Turns events into bytes: each value or opening event writes its name when one is due, then a
 * marker and any payload, all through put into the staging buffer. Only finish passes bytes to the
 * stream, when the buffer is full, the outermost container closes, or on flush and destruction.
 * The ok flag is shared by all of them and never set back, so after a failure put drops its input.
 */
#include "simulator/core/json/binarywriter.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace Core::Text::Json {

BinaryWriter::BinaryWriter(Core::IO::Stream& stream) noexcept
    : accessor(stream, Core::IO::BinaryStreamAccessor::bigEndianSwap()) {}

BinaryWriter::~BinaryWriter() { finish(); }

void BinaryWriter::put(const void* bytes, std::size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  // Short pieces that fit are copied directly; the loop below splits the rest. With 4090 bytes
  // staged, 10 bytes go in as 6, a flush, then 4. A buffer that is exactly full waits for the next
  // put or finish.
  if (ok && count <= sizeof staging - staged && count <= 16) {
    unsigned char* out = staging + staged;
    for (std::size_t i = 0; i < count; ++i) out[i] = p[i];
    staged += count;
    return;
  }
  while (ok && count > 0) {
    if (staged == sizeof staging && !finish()) return;
    const std::size_t n = count < sizeof staging - staged ? count : sizeof staging - staged;
    std::memcpy(staging + staged, p, n);
    staged += n;
    p += n;
    count -= n;
  }
}

// Hands the collected bytes to the stream.
bool BinaryWriter::finish() {
  if (!ok) return false;
  if (staged > 0) {
    // A short write counts as a failure. The staged bytes are discarded either way, so none is
    // sent twice.
    if (accessor.write(staging, int(staged)) != int(staged)) ok = false;
    staged = 0;
  }
  return ok;
}

bool BinaryWriter::pushKind(bool isObject) {
  if (!containers.push(isObject)) ok = false;
  return ok;
}

void BinaryWriter::putLength(uint64_t n) {
  unsigned char b[5];
  if (n <= 127) {
    b[0] = 'i';
    b[1] = (unsigned char)n;
    put(b, 2);
  } else if (n <= 255) {
    b[0] = 'U';
    b[1] = (unsigned char)n;
    put(b, 2);
  } else if (n <= 32767) {
    b[0] = 'I';
    b[1] = (unsigned char)(n >> 8);
    b[2] = (unsigned char)n;
    put(b, 3);
  } else if (n <= 2147483647u) {
    b[0] = 'l';
    for (int i = 0; i < 4; ++i) b[1 + i] = (unsigned char)(n >> (24 - 8 * i));
    put(b, 5);
  } else {
    putInteger(int64_t(n));  // "L": only for texts beyond 2 GiB
  }
}

// Looks at the innermost open container, so it must run before pushKind: a new container's name
// belongs to its parent. A null name is written as length 0.
bool BinaryWriter::putName(const char* name) {
  if (containers.inObject()) {
    const std::size_t n = name ? std::strlen(name) : 0;
    putLength(n);
    if (n) put(name, n);
  }
  return ok;
}

// For example, 200 becomes "U" C8, 300 becomes "I" 01 2C and -129 becomes "I" FF 7F; "U" has no
// sign, so negative values skip it.
void BinaryWriter::putInteger(int64_t v) {
  unsigned char b[9];
  if (v < -2147483647 || v > 2147483647) {
    b[0] = 'L';
    const uint64_t u = uint64_t(v);
    for (int i = 0; i < 8; ++i) b[1 + i] = (unsigned char)(u >> (56 - 8 * i));
    put(b, 9);
  } else if (v >= -128 && v <= 127) {
    b[0] = 'i';
    b[1] = (unsigned char)(int8_t)v;
    put(b, 2);
  } else if (v >= 128 && v <= 255) {
    b[0] = 'U';
    b[1] = (unsigned char)v;
    put(b, 2);
  } else if (v >= -32768 && v <= 32767) {
    const uint16_t u = uint16_t(int16_t(v));
    b[0] = 'I';
    b[1] = (unsigned char)(u >> 8);
    b[2] = (unsigned char)u;
    put(b, 3);
  } else {
    const uint32_t u = uint32_t(int32_t(v));
    b[0] = 'l';
    for (int i = 0; i < 4; ++i) b[1 + i] = (unsigned char)(u >> (24 - 8 * i));
    put(b, 5);
  }
}

bool BinaryWriter::beginObject(const char* name, int) {
  putName(name);
  putByte('{');
  return pushKind(true) && ok;
}

bool BinaryWriter::endObject(const char*, int) {
  containers.pop();
  putByte('}');
  // The depth is read after the pop, so 0 means that the outermost container has just closed and
  // the whole document can go out.
  return containers.getDepth() == 0 ? finish() : ok;
}

bool BinaryWriter::beginArray(const char* name, int) {
  putName(name);
  putByte('[');
  return pushKind(false) && ok;
}

bool BinaryWriter::endArray(const char*, int) {
  containers.pop();
  putByte(']');
  return containers.getDepth() == 0 ? finish() : ok;
}

bool BinaryWriter::stringValue(const char* name, const char* text, int) {
  putName(name);
  putByte('S');
  const std::size_t n = text ? std::strlen(text) : 0;
  putLength(n);
  if (n) put(text, n);
  return ok;
}

bool BinaryWriter::boolValue(const char* name, bool value, int) {
  putName(name);
  putByte(value ? 'T' : 'F');
  return ok;
}

bool BinaryWriter::doubleValue(const char* name, double value, int) {
  putName(name);
  unsigned char b[9];
  // NaN and infinity fail this test and go out as float32, which can hold both. Values within
  // range are rounded to float32: 0.1 reads back as about 0.100000001.
  if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX)) {
    uint64_t u;
    std::memcpy(&u, &value, 8);
    b[0] = 'D';
    for (int i = 0; i < 8; ++i) b[1 + i] = (unsigned char)(u >> (56 - 8 * i));
    put(b, 9);
  } else {
    const float f = float(value);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    b[0] = 'd';
    for (int i = 0; i < 4; ++i) b[1 + i] = (unsigned char)(u >> (24 - 8 * i));
    put(b, 5);
  }
  return ok;
}

bool BinaryWriter::intValue(const char* name, int64_t value, int) {
  putName(name);
  putInteger(value);
  return ok;
}

bool BinaryWriter::nullValue(const char* name, int) {
  putName(name);
  putByte('Z');
  return ok;
}

}  // namespace Core::Text::Json
