#pragma once
// The application's string table: translations of the program's texts with
// the application's variables filled in.
//
// The program's texts are written in English, so the table's translation of
// a key is the key itself; every "$NAME" in it whose NAME is a variable of
// the table is replaced by the variable's value (the longest matching name
// wins; "$" followed by anything else stays as it is). So
// "Do you want to restart $APPNAME now?" reads with the application's title.

#include <string>
#include <utility>
#include <vector>

#include "platform/system/locale/itranslationtable.h"
#include "platform/text/unknownimplementation.h"

class StringTable final : public UnknownImplementation<ITranslationTable> {
 public:
  using Variables = std::vector<std::pair<std::string, std::u16string>>;

  /// A table with these variables (names without "$"; names that are empty
  /// or not made of letters, digits and '_' are left out).
  explicit StringTable(const Variables& variables);

  /// kResultOk with a new text (count 1): key (UTF-8) with the variables
  /// filled in. kInvalidArgument (and null) for a null out or key, or a key
  /// that is not UTF-8. The scope is not used.
  tresult getText(IString** out, const char* scope, const char* key) override;

  /// text with the variables filled in.
  std::u16string expand(const std::u16string& text) const;

 private:
  ~StringTable() override = default;
  Variables variables_;  // longest name first
};
