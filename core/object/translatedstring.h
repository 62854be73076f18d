#pragma once
// A user-visible text looked up once in the installed translation table.
//
// One static record per text: {scope, key (the untranslated text), cached
// text}. A source file declares its scope once and builds its records with
// it:
//   static const char* const kScope = "MultiProgress";
//   static TranslatedString kStepText(kScope, "Step %(1) of %(2)");

#include "core/text/string.h"
#include "platform/system/locale/itranslationtable.h"

class TranslatedString {
 public:
  /// scope may be null; key must be a constant that outlives the record.
  TranslatedString(const char* scope, const char* key) : scope_(scope), key_(key) {}

  /// The cached text. While it is empty: asks the installed table for (scope,
  /// key), and the second table (when given) when the first does not know it;
  /// without an installed table the key itself ("ASCI") becomes the text. A
  /// text is therefore looked up at most once while it is not empty.
  const String& getText(ITranslationTable* second = nullptr) const;

  const char* getScope() const { return scope_; }
  const char* getKey() const { return key_; }

  /// Installs the translation table (lent; null removes it). Cached texts
  /// stay as they are.
  static void setTable(ITranslationTable* table);
  static ITranslationTable* getTable();

 private:
  const char* scope_;
  const char* key_;
  mutable String text_;
};
