#pragma once
// A translation string table of the locale services: looks up the translated
// text of an untranslated key within a scope.

#include "platform/text/istring.h"

class ITranslationTable : public IUnknown {
 public:
  static constexpr UID iid{0x3E8B51C4, 0x9D27, 0x4A60, 0xB4, 0x03, 0x6F, 0x1D, 0xE2, 0x88, 0x57, 0xAC};
  /// kResultOk with *out set to a new text object (count 1) when the table
  /// knows (scope, key); kResultFalse (1) when it does not, *out then null.
  /// scope may be null.
  virtual tresult getText(IString** out, const char* scope, const char* key) = 0;

 protected:
  ~ITranslationTable() = default;
};
