#pragma once
// Query text of urls and request texts: percent-encoding of single texts and
// lists of key=value pairs joined by "&".
//
// A codec is a small value built on the stack:
//   UrlCodec codec;                          // url mode, "UTF8"
//   codec.encodeParameters(text, dictionary); // "a=1&b"
//
// Url mode keeps ASCII letters, digits and "-", ".", "_", "~" and writes every
// other byte of the text's encoding as "%" and two upper-case hex digits.
// Form mode keeps letters and digits, writes a space as "+" and escapes every
// other byte. Decoding is the same in both modes.

#include <cstdint>

#include "core/text/string.h"
#include "platform/text/istringdictionary.h"
#include "platform/text/textencoding.h"

class UrlCodec {
 public:
  enum Mode : int32_t { kUrlMode = 0, kFormMode = 1 };

  int32_t mode = kUrlMode;                     ///< 0 url mode; any other value form mode
  TextEncoding encoding = TextEncoding::UTF8;  ///< encoding of the escaped bytes

  /// out becomes the escaped form of in. A text that cannot be converted to
  /// the encoding (an unpaired surrogate in "UTF8") gives an empty out.
  void encode(String& out, const String& in) const;
  /// out becomes the decoded text of in: "+" is a space, "%" and two
  /// characters one byte (a character that is no hex digit counts as 0), a
  /// "%" with fewer than two characters after it ends the text. Bytes that do
  /// not form valid text in the encoding are read as "ASCI" instead, so no
  /// character is lost.
  void decode(String& out, const String& in) const;
  /// out becomes the query text of every entry in order: "key=value" joined by
  /// "&"; an entry with an empty value is written as its key alone.
  void encodeParameters(String& out, const IStringDictionary& dictionary) const;
  /// Empties dictionary and fills it from text (pairs split at "&" or ";",
  /// key and value at "="; in a run of several "=" the last two tokens form
  /// the entry). Pieces with an empty key are skipped. Answers dictionary.
  IStringDictionary& decodeParameters(IStringDictionary& dictionary, const String& text) const;
};
