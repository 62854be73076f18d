/*
 * Builds JSON text in out_ piece by piece: writeEntryStart puts the comma, line break and member
 * name ahead of an entry, writeValue or writeOpen adds the entry itself, and writeClose and
 * writeDocumentEnd finish what was opened. compact_ decides only the white space, so both layouts
 * take the same path. Names and text values go through the two appendQuoted overloads, one for
 * UTF-16 and one for 8-bit text, which share appendEscape.
 */
#include "platform/text/jsontextwriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/jsonlibrary.h"

JsonTextWriter::JsonTextWriter(IStream* stream, int32_t options)
    : AttributeEventWriter(stream), compact_((options & kJsonOptionCompact) != 0) {}

void JsonTextWriter::newLine(int32_t depth) {
  out_.push_back('\n');
  // One tab per level: depth 2 gives a line feed and two tabs. depth must not be negative, since
  // the cast would turn it into a huge count.
  out_.append(static_cast<size_t>(depth), '\t');
}

void JsonTextWriter::writeEntryStart(const Name& name, bool inObject, bool first, int32_t depth) {
  // The comma goes before an entry, not after it, so closing a container never has to take one
  // back.
  if (!first) out_.push_back(',');
  if (!compact_) newLine(depth);
  // Array elements have no name but still need the comma and line break above.
  if (!inObject) return;
  if (name.wide)
    appendQuoted(name.wide, name.length);
  else
    appendQuoted(name.narrow);
  out_.push_back(':');
  if (!compact_) out_.push_back(' ');
}

void JsonTextWriter::writeOpen(bool isArray) { out_.push_back(isArray ? '[' : '{'); }

void JsonTextWriter::writeClose(bool isArray, bool empty, int32_t depth) {
  // An empty container stays on one line, as "{}" or "[]".
  if (!compact_ && !empty) newLine(depth);
  out_.push_back(isArray ? ']' : '}');
}

void JsonTextWriter::writeDocumentEnd() {
  if (!compact_) out_.push_back('\n');
}

void JsonTextWriter::writeValue(const VariantValue& v) {
  // Room for the longest results: 20 characters for an int64, 24 for a double in shortest form.
  // That is why the error code of to_chars is not looked at.
  char buffer[40];
  switch (v.kind()) {
    case VariantValue::kInt: {
      auto r = std::to_chars(buffer, buffer + sizeof buffer, v.intValue);
      out_.append(buffer, r.ptr);
      return;
    }
    case VariantValue::kFloat: {
      // JSON has no form for infinities and NaN.
      if (!std::isfinite(v.floatValue)) break;
      // Gives the shortest digits that read back as the same double. 3.0 comes out as "3" and gets
      // ".0" below; 1e30 comes out as "1e+30" and stays as it is.
      auto r = std::to_chars(buffer, buffer + sizeof buffer, v.floatValue);
      out_.append(buffer, r.ptr);
      // A double must read back as a double, not as an integer.
      if (!std::memchr(buffer, '.', r.ptr - buffer) && !std::memchr(buffer, 'e', r.ptr - buffer)) out_.append(".0");
      return;
    }
    case VariantValue::kString:
      if (v.text)
        appendQuoted(v.text->data(), v.text->length());
      else
        out_.append("\"\"");
      return;
    default:
      break;
  }
  // Reached by empty values, by kinds without a case above and by non-finite doubles.
  out_.append("null");
}

void JsonTextWriter::appendEscape(unsigned char c) {
  out_.push_back('\\');
  switch (c) {
    case '"':
      out_.push_back('"');
      return;
    case '\\':
      out_.push_back('\\');
      return;
    case '\b':
      out_.push_back('b');
      return;
    case '\f':
      out_.push_back('f');
      return;
    case '\n':
      out_.push_back('n');
      return;
    case '\r':
      out_.push_back('r');
      return;
    case '\t':
      out_.push_back('t');
      return;
    default: {
      // Other control characters have no short form; JSON forbids them raw.
      static const char kHex[] = "0123456789abcdef";
      char u[5] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      out_.append(u, 5);
    }
  }
}

void JsonTextWriter::appendQuoted(const char16_t* chars, int32_t count) {
  out_.push_back('"');
  int32_t i = 0;
  while (i < count) {
    // Plain ASCII runs are copied at once.
    int32_t run = i;
    while (run < count && chars[run] < 0x80 && chars[run] >= 0x20 && chars[run] != '"' && chars[run] != '\\') ++run;
    if (run > i) {
      size_t at = out_.size();
      out_.resize(at + static_cast<size_t>(run - i));
      char* dst = out_.data() + at;
      for (int32_t k = i; k < run; ++k) *dst++ = static_cast<char>(chars[k]);
      i = run;
      continue;
    }
    char16_t c = chars[i];
    // The run was empty, so an ASCII character here is a quote, a backslash or a control
    // character. NUL is among them, as count and not a terminator ends this text.
    if (c < 0x80) {
      appendEscape(static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    // One character (a surrogate pair counts as one).
    int32_t n =
        (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) ? 2 : 1;
    appendUtf8(out_, chars + i, n);
    i += n;
  }
  out_.push_back('"');
}

// Takes each byte from 0x80 up as the character of that number and writes it as two bytes: 0xE9
// becomes C3 A9. Text already in UTF-8 would be encoded twice, so such names must come in as
// UTF-16.
void JsonTextWriter::appendQuoted(const char* text) {
  out_.push_back('"');
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // Plain ASCII runs (nearly every name) are copied at once.
    const unsigned char* run = p;
    while (*run >= 0x20 && *run < 0x80 && *run != '"' && *run != '\\') ++run;
    if (run > p) {
      out_.append(reinterpret_cast<const char*>(p), static_cast<size_t>(run - p));
      p = run;
      // The run may have ended at the terminator; without this break the loop's ++p would step
      // past it.
      if (!*p) break;
    }
    unsigned char c = *p;
    if (c >= 0x80) {
      out_.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x20 || c == '"' || c == '\\') {
      appendEscape(c);
    } else {
      out_.push_back(static_cast<char>(c));
    }
  }
  out_.push_back('"');
}
