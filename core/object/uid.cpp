// The text forms of UID (declared with UID in the text library's headers).

#include "platform/text/uid.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "platform/system/systemlibrary.h"

namespace {

void format(const UID& u, char (&buffer)[128]) {
  std::memset(buffer, 0, sizeof buffer);
  std::snprintf(buffer, sizeof buffer, "{%08" PRIX32 "-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", u.data1,
                static_cast<unsigned>(u.data2), static_cast<unsigned>(u.data3), u.data4[0], u.data4[1], u.data4[2],
                u.data4[3], u.data4[4], u.data4[5], u.data4[6], u.data4[7]);
}

}  // namespace

void UID::toCString(CString& out) const {
  char buffer[128];
  format(*this, buffer);
  out = buffer;
}

void UID::toString(String& out) const {
  char buffer[128];
  format(*this, buffer);
  out = String(buffer, TextEncoding::ASCII);
}

bool UID::fromCString(const char* text) {
  if (!text || !*text) return false;
  // Each field is scanned into a temporary as wide as the scan writes; the
  // fields are narrowed only when all eleven were read.
  unsigned int d1 = 0, d2 = 0, d3 = 0, b[8] = {};
  int n = std::sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4],
                      &b[5], &b[6], &b[7]);
  if (n != 11) return false;
  data1 = d1;
  data2 = static_cast<uint16_t>(d2);
  data3 = static_cast<uint16_t>(d3);
  for (int i = 0; i < 8; ++i) data4[i] = static_cast<uint8_t>(b[i]);
  return true;
}

bool UID::fromString(const String& text) {
  char buffer[128];
  std::memset(buffer, 0, sizeof buffer);
  text.toCString(TextEncoding::ASCII, buffer, sizeof buffer);
  return fromCString(buffer);
}

String UID::createString() {
  UID u;
  String s;
  if (CreateUID(u) == kResultOk) u.toString(s);
  return s;
}
