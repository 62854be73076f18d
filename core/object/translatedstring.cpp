/*
 * Fills a record's text on first use from the installed table, or from the key when no table is
 * installed, and serves the stored text afterwards.
 */
#include "core/object/translatedstring.h"

namespace {
ITranslationTable* gTable = nullptr;

tresult lookUp(ITranslationTable* table, String& out, const char* scope, const char* key) {
  IString* text = nullptr;
  tresult r = table->getText(&text, scope, key);
  if (text) out = String::adopt(text);
  return r;
}
}  // namespace

void TranslatedString::setTable(ITranslationTable* table) { gTable = table; }
ITranslationTable* TranslatedString::getTable() { return gTable; }

const String& TranslatedString::getText(ITranslationTable* second) const {
  if (!text_.isEmpty()) return text_;
  if (gTable) {
    // Only kResultFalse sends the search on to the second table; an error code from the first does
    // not.
    if (lookUp(gTable, text_, scope_, key_) == kResultFalse && second) lookUp(second, text_, scope_, key_);
  } else {
    text_ = String(key_, TextEncoding::ASCII);
  }
  return text_;
}
