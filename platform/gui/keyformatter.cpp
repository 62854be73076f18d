/*
 * Normalizes the key through the command table, then decodes it; text that fails to decode yields
 * an empty string.
 */
#include "platform/gui/keyformatter.h"

#include "platform/gui/commandtable.h"
#include "platform/text/textcodec.h"

std::u16string KeyFormatter::toDisplayText(const char* key) {
  std::string text;
  if (!CommandTable::normalizeKey(key, text)) text = key ? key : "";
  std::u16string out;
  if (!TextCodec::decode(TextEncoding::UTF8, text, out)) out.clear();
  return out;
}
