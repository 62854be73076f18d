/*
 * Turns text into percent-escaped ASCII and back, and builds or parses key=value lists on top of
 * that. Text passes through a byte string in the codec's encoding, so one character may become
 * several escapes. Lists are joined after their parts are escaped and split before they are
 * unescaped, which keeps a "&" or "=" inside a value from acting as a separator.
 */
#include "persistence/urls/urlcodec.h"

#include <string>
#include <vector>

#include "platform/text/textcodec.h"
#include "platform/text/textlibrary.h"

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// The text in an encoding, without the NUL; false when it cannot be encoded.
bool toBytes(const String& text, TextEncoding encoding, std::string& bytes) {
  bytes.clear();
  if (text.isEmpty()) return true;
  std::vector<char> buffer(static_cast<size_t>(text.length()) * TextCodec::bytesPerChar(encoding) + 1);
  int32_t n = text.toCString(encoding, buffer.data(), static_cast<int32_t>(buffer.size()));
  if (n < 0) return false;
  bytes.assign(buffer.data(), static_cast<size_t>(n));
  return true;
}

// One invalid sequence sends the whole text to the ASCII reading, valid escapes in it included.
String fromBytes(const std::string& bytes, TextEncoding encoding) {
  if (bytes.empty()) return String();
  IString* s = CreateStringFromCString(encoding, bytes.data(), static_cast<int32_t>(bytes.size()));
  if (!s) s = CreateStringFromCString(TextEncoding::ASCII, bytes.data(), static_cast<int32_t>(bytes.size()));
  return String::adopt(s);
}

}  // namespace

void UrlCodec::encode(String& out, const String& in) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string bytes;
  if (!toBytes(in, encoding, bytes)) {
    out.clear();
    return;
  }
  std::string result;
  result.reserve(bytes.size() * 3);
  // The unsigned type matters: a byte from 0x80 up would be negative as a signed char, and c >> 4
  // would index outside kHex. In UTF-8, é is the bytes C3 A9 and becomes "%C3%A9".
  for (unsigned char c : bytes) {
    bool keep = isUnreserved(c);
    if (mode == kUrlMode) {
      keep = keep || c == '-' || c == '.' || c == '_' || c == '~';
    } else if (c == ' ') {
      // A literal "+" is escaped as "%2B" in both modes, so decode can read every bare "+" as a
      // space.
      result.push_back('+');
      continue;
    }
    if (keep) {
      result.push_back(static_cast<char>(c));
    } else {
      result.push_back('%');
      result.push_back(kHex[c >> 4]);
      result.push_back(kHex[c & 0xF]);
    }
  }
  out = fromBytes(result, TextEncoding::ASCII);
}

void UrlCodec::decode(String& out, const String& in) const {
  std::string bytes;
  toBytes(in, TextEncoding::ASCII, bytes);  // "ASCI" never fails: '?' stands in
  std::string result;
  result.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '+') {
      result.push_back(' ');
    } else if (c == '%') {
      // An incomplete escape drops itself and the rest: "a%4" gives "a".
      if (i + 2 >= bytes.size()) break;
      // "%41" gives 4 * 16 + 1 = 65, "A"; "%4G" gives 64, "@".
      result.push_back(static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2])));
      i += 2;
    } else {
      result.push_back(c);
    }
  }
  out = fromBytes(result, encoding);
}

void UrlCodec::encodeParameters(String& out, const IStringDictionary& dictionary) const {
  String result;
  int32_t n = dictionary.countEntries();
  for (int32_t i = 0; i < n; ++i) {
    String key, value;
    encode(key, String(dictionary.getEntryKey(i)));
    encode(value, String(dictionary.getEntryValue(i)));
    if (i > 0) result.appendChars(u"&");
    result.append(key);
    if (!value.isEmpty()) result.appendChars(u"=").append(value);
  }
  out = result;
}

IStringDictionary& UrlCodec::decodeParameters(IStringDictionary& dictionary, const String& text) const {
  dictionary.removeAll();
  if (text.isEmpty()) return dictionary;
  // Empty tokens must be kept: in "a=&b" the empty one is the value of a.
  auto tokens = text.tokenize(String(u"&;="), kTokenizeKeepEmpty);
  if (!tokens) return dictionary;
  String previous;
  char16_t previousSeparator = 0;
  while (!tokens->done()) {
    char16_t separator = 0;
    String token = String::adopt(tokens->next(separator));
    String decoded;
    decode(decoded, token);
    // A token followed by "=" is only remembered, as a possible key. For "a=1&b", "1" finds
    // previous "a" and stores a=1, then "b" is stored with an empty value. For "a=b=c" only b=c is
    // stored.
    if (separator != u'=') {
      if (previousSeparator == u'=') {
        if (!previous.isEmpty()) dictionary.setEntry(*previous.getText(), *decoded.getText());
      } else if (!decoded.isEmpty()) {
        dictionary.setEntry(*decoded.getText(), *String().getText());
      }
    }
    previous = decoded;
    previousSeparator = separator;
  }
  return dictionary;
}
