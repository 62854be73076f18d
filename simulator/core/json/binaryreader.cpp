/*
 * Decodes a document by recursive descent with one marker of look-ahead: nextMarker loads it,
 * parseValue branches on it and leaves the marker of whatever follows already loaded. Bytes come
 * in blocks through fill, and each value goes to the handler as soon as it is decoded, so no tree
 * is built here. Names and strings share one arena used as a stack. A false from any step travels
 * straight up to parseDocument, which reports it.
 */
#include "simulator/core/json/binaryreader.h"

#include <cstring>

#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/json/jsonerrorhandler.h"

namespace Core::Text::Json {

BinaryReader::BinaryReader(Core::IO::Stream& stream, Core::AttributeHandler& handler,
                           ErrorHandler* errorHandler) noexcept
    : stream(stream), handler(handler), errorHandler(errorHandler) {}

// Makes at least one unread byte available; false at the end of the input.
bool BinaryReader::fill() {
  if (position < count) return true;
  if (ended) return false;
  const int n = stream.read(buffer, kBufferSize);
  count = 0;
  position = 0;
  if (n <= 0) {
    // Once set, the stream is not asked again. Count and position are both 0 by now, so later
    // calls and the give-back in parseDocument see nothing unread.
    ended = true;
    return false;
  }
  count = n;
  return true;
}

// Copies across block borders: with 3 bytes left in the block, an 8-byte number takes those 3,
// refills, then takes 5. On failure the bytes already taken stay counted in used.
bool BinaryReader::readBytes(void* out, std::size_t wanted) {
  unsigned char* p = static_cast<unsigned char*>(out);
  if (wanted <= 8 && std::size_t(count - position) >= wanted) {
    // Markers and numbers: a few bytes already in the block.
    for (std::size_t i = 0; i < wanted; ++i) p[i] = buffer[position + int(i)];
    position += int(wanted);
    used += int64_t(wanted);
    return true;
  }
  while (wanted > 0) {
    if (!fill()) return false;
    std::size_t n = std::size_t(count - position);
    if (n > wanted) n = wanted;
    std::memcpy(p, buffer + position, n);
    position += int(n);
    used += int64_t(n);
    p += n;
    wanted -= n;
  }
  return true;
}

// At the end of the input the marker becomes 0, which no branch accepts, so the loops over members
// and items fail instead of running on.
void BinaryReader::nextMarker() {
  unsigned char byte = 0;
  do {
    if (!readBytes(&byte, 1)) {
      marker = 0;
      return;
    }
  } while (byte == 'N');
  marker = byte;
}

bool BinaryReader::parseDocument() {
  nextMarker();
  bool ok = false;
  if (marker == '{')
    ok = parseObject(kNoName, 0);
  else if (marker == '[')
    ok = parseArray(kNoName, 0);
  // Give back the bytes read ahead but not used.
  const int64_t unread = count - position;
  if (unread > 0) stream.seek(-unread, 1);
  if (!ok && errorHandler) errorHandler->onError(used);
  return ok;
}

bool BinaryReader::parseValue(std::size_t name, int depth) {
  switch (marker) {
    case 'Z':
      if (!handler.nullValue(nameAt(name), 0)) return false;
      break;
    case 'T':
    case 'F':
      if (!handler.boolValue(nameAt(name), marker == 'T', 0)) return false;
      break;
    case 'i':
    case 'U':
    case 'I':
    case 'l':
    case 'L': {
      int64_t value = 0;
      if (!parseInteger(value) || !handler.intValue(nameAt(name), value, 0)) return false;
      break;
    }
    case 'd':
    case 'D': {
      double value = 0;
      if (!parseFloat(value) || !handler.doubleValue(nameAt(name), value, 0)) return false;
      break;
    }
    case 'C': {
      char text[2] = {0, 0};
      if (!readBytes(text, 1) || !handler.stringValue(nameAt(name), text, 0)) return false;
      break;
    }
    case 'S': {
      // The text goes on top of the member name still held in the arena; cutting back to mark
      // drops only the text.
      const std::size_t mark = arena.size();
      std::size_t text = 0;
      if (!parseString(text)) return false;
      const bool ok = handler.stringValue(nameAt(name), arena.at(text), 0);
      arena.truncate(mark);
      return ok;  // parseString has moved to the next marker
    }
    case '[':
      return parseArray(name, depth);
    case '{':
      return parseObject(name, depth);
    default:
      return false;  // "H", "$", "#", the end of input and anything else
  }
  nextMarker();
  return true;
}

bool BinaryReader::parseObject(std::size_t name, int depth) {
  // Depth starts at 0, so 256 nested containers pass and the 257th is refused, which bounds the
  // recursion.
  if (depth >= kMaxDepth || marker != '{') return false;
  nextMarker();
  if (!handler.beginObject(nameAt(name), 0)) return false;
  // Only "}" makes an empty object; anything else must be a member name.
  while (marker != '}') {
    // The name must outlive its value, since a nested container needs it again for its end event.
    // Cutting back afterwards leaves only the names on the open path in the arena.
    const std::size_t mark = arena.size();
    std::size_t member = 0;
    if (!parseString(member) || !parseValue(member, depth + 1)) return false;
    arena.truncate(mark);
  }
  if (!handler.endObject(nameAt(name), 0)) return false;
  // The top-level container ends the document: nothing after it is read.
  if (depth > 0) nextMarker();
  return true;
}

bool BinaryReader::parseArray(std::size_t name, int depth) {
  if (depth >= kMaxDepth || marker != '[') return false;
  nextMarker();
  if (!handler.beginArray(nameAt(name), 0)) return false;
  // Every item up to "]" must parse: a failed item is an error, not the end.
  while (marker != ']')
    if (!parseValue(kNoName, depth + 1)) return false;
  if (!handler.endArray(nameAt(name), 0)) return false;
  if (depth > 0) nextMarker();
  return true;
}

// Serves both names and string values: the leading "S" is optional here, and parseValue has
// already required it for a value. The result is an arena offset, with a terminating zero behind
// the bytes.
bool BinaryReader::parseString(std::size_t& text) {
  if (marker == 'S') nextMarker();
  int64_t length = 0;
  if (!parseInteger(length)) return false;
  // Tested before the conversion to std::size_t, where -1 would become a huge count.
  if (length < 0 || uint64_t(length) > kMaxTextLength) return false;
  text = arena.size();
  std::size_t left = std::size_t(length);
  while (left > 0) {
    if (!fill()) return false;
    std::size_t n = std::size_t(count - position);
    if (n > left) n = left;
    if (!arena.append(reinterpret_cast<const char*>(buffer + position), n, kMaxTextLength * 2)) return false;
    position += int(n);
    used += int64_t(n);
    left -= n;
  }
  if (!arena.append('\0', kMaxTextLength * 2 + 1)) return false;
  nextMarker();
  return true;
}

// Leaves the marker as it is: parseValue loads the next one itself, and parseString must first
// take the text bytes.
bool BinaryReader::parseInteger(int64_t& value) {
  unsigned char b[8];
  switch (marker) {
    case 'i':
      if (!readBytes(b, 1)) return false;
      value = int8_t(b[0]);
      return true;
    case 'U':
      if (!readBytes(b, 1)) return false;
      value = b[0];
      return true;
    case 'I':
      if (!readBytes(b, 2)) return false;
      // The 16-bit casts restore the sign: FF FE gives 65534, then -2.
      value = int16_t(uint16_t(b[0] << 8 | b[1]));
      return true;
    case 'l':
      if (!readBytes(b, 4)) return false;
      value = int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
      return true;
    case 'L': {
      if (!readBytes(b, 8)) return false;
      uint64_t u = 0;
      for (int i = 0; i < 8; ++i) u = u << 8 | b[i];
      value = int64_t(u);
      return true;
    }
    default:
      return false;
  }
}

bool BinaryReader::parseFloat(double& value) {
  unsigned char b[8];
  if (marker == 'd') {
    if (!readBytes(b, 4)) return false;
    // Built by shifts, so the host's byte order does not matter: 3F 80 00 00 becomes 1.0.
    const uint32_t u = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    float f;
    std::memcpy(&f, &u, 4);
    value = f;
    return true;
  }
  if (marker == 'D') {
    if (!readBytes(b, 8)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u = u << 8 | b[i];
    std::memcpy(&value, &u, 8);
    return true;
  }
  return false;
}

}  // namespace Core::Text::Json
