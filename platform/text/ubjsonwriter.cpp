/*
 * Encodes attribute events as UBJSON bytes in out_: a value is a one-byte marker followed by its
 * payload, if it has one, with numbers in big-endian order. Names and strings pass through
 * scratch_ first, because their UTF-8 length has to be written ahead of their bytes.
 */
#include "platform/text/ubjsonwriter.h"

#include <cstring>
#include <limits>

UBJsonWriter::UBJsonWriter(IStream* stream) : AttributeEventWriter(stream) {}

template <class T>
void UBJsonWriter::appendBigEndian(T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  // Copies from the last byte to the first, which gives big-endian output on a little-endian
  // machine: 258 lies in memory as 02 01 and is written as 01 02.
  for (size_t i = sizeof(T); i-- > 0;) out_.push_back(static_cast<char>(bytes[i]));
}

void UBJsonWriter::appendInteger(int64_t v) {
  // The ranges are tried from small to large: 100 becomes 'i', 200 fails the signed byte and
  // becomes 'U', and -200 fails both and becomes 'I' with two bytes.
  if (v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max()) {
    out_.push_back('i');
    out_.push_back(static_cast<char>(static_cast<int8_t>(v)));
  } else if (v >= 0 && v <= std::numeric_limits<uint8_t>::max()) {
    out_.push_back('U');
    out_.push_back(static_cast<char>(static_cast<uint8_t>(v)));
  } else if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) {
    out_.push_back('I');
    appendBigEndian(static_cast<int16_t>(v));
  } else if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
    out_.push_back('l');
    appendBigEndian(static_cast<int32_t>(v));
  } else {
    out_.push_back('L');
    appendBigEndian(v);
  }
}

void UBJsonWriter::appendScratch() {
  // The length counts UTF-8 bytes, not characters, and carries its own integer marker: abc is
  // written as 'i', 3, a, b, c.
  appendInteger(static_cast<int64_t>(scratch_.size()));
  out_.append(scratch_);
}

void UBJsonWriter::writeEntryStart(const Name& name, bool inObject, bool, int32_t) {
  // Array elements have no name. A name in an object is written without the 'S' marker that a
  // string value gets.
  if (!inObject) return;
  scratch_.clear();
  appendUtf8(scratch_, name);
  appendScratch();
}

void UBJsonWriter::writeOpen(bool isArray) { out_.push_back(isArray ? '[' : '{'); }

void UBJsonWriter::writeClose(bool isArray, bool, int32_t) { out_.push_back(isArray ? ']' : '}'); }

void UBJsonWriter::writeValue(const VariantValue& v) {
  switch (v.kind()) {
    case VariantValue::kInt:
      appendInteger(v.intValue);
      return;
    case VariantValue::kFloat:
      out_.push_back('D');
      appendBigEndian(v.floatValue);
      return;
    case VariantValue::kString:
      out_.push_back('S');
      scratch_.clear();
      if (v.text) appendUtf8(scratch_, v.text->data(), v.text->length());
      appendScratch();
      return;
    default:
      // Empty values and objects are both written as null.
      out_.push_back('Z');
      return;
  }
}
