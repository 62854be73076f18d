/*
 * Lets the user pick a key scheme and puts it into effect on apply. currentScheme_ is the scheme
 * in effect, while the scheme parameter holds the choice being edited; the page counts as modified
 * while they differ. selectScheme brings both together and remembers the title, and the
 * constructor uses it to restore the remembered scheme.
 */
#include "appshell/options/commandschemeoption.h"

#include "core/attributes/attributes.h"
#include "core/object/translatedstring.h"
#include "core/values/variant.h"
#include "params/parameters/menuparam.h"
#include "persistence/settings/xmlsettings.h"
#include "persistence/urls/urlwithtitle.h"
#include "platform/gui/icommandtable.h"

DEFINE_CLASS(CommandSchemeOption, CommandOption, "CommandSchemeOption");

namespace {

const TranslatedString kGeneral("UserOption", "General");
const String kSection(u"Commands");
const CString kSchemeKey("scheme");

}  // namespace

CommandSchemeOption::CommandSchemeOption() : CommandOption(String(u"CommandSchemeOption")) {
  setFormName(CString(kFormName));
  setTitle(kGeneral.getText());
  String remembered = XmlSettings::instance().getSectionAttributes(kSection).getString(kSchemeKey);
  if (remembered.isEmpty()) return;
  for (int32_t i = 0, n = countSchemes(); i < n; ++i) {
    UrlWithTitle* scheme = getScheme(i);
    // The first scheme with the remembered title wins. A match at index 0 changes nothing, because
    // currentScheme_ already starts at 0.
    if (scheme && scheme->getTitle() == remembered) {
      selectScheme(i);
      return;
    }
  }
}

void CommandSchemeOption::selectScheme(int32_t index) {
  if (index == currentScheme_) return;
  UrlWithTitle* scheme = getScheme(index);
  if (!scheme) return;
  FileLocation location;
  Url::toLocation(*scheme, location);
  // A scheme file that does not read leaves the table's keys as they are.
  (void)GetCommandTable()->loadCommands(location, ICommandTable::kReplaceKeys);
  // The title is stored, not the index, since indices shift when a listed scheme's file appears or
  // disappears.
  XmlSettings::instance().getSectionAttributes(kSection).setString(kSchemeKey, scheme->getTitle());
  // False keeps this from returning through paramChanged while currentScheme_ still has its former
  // value.
  getSchemeParam()->setValue(Variant(index), false);
  currentScheme_ = index;
  setModified(false);
}

bool CommandSchemeOption::paramChanged(IParameter* parameter) {
  if (!parameter || parameter->getTag() != kSchemeTag) return false;
  Variant value;
  // With scheme 2 in effect, choosing 3 marks the page modified and going back to 2 clears the
  // mark.
  setModified(parameter->getValue(value).asInt() != currentScheme_);
  signalPageChanged();
  return true;
}

bool CommandSchemeOption::apply() {
  Variant value;
  selectScheme(static_cast<int32_t>(getSchemeParam()->getValue(value).asInt()));
  return UserOption::apply();
}

void CommandSchemeOption::open() {
  UserOption::open();
  // Drops a choice that was made earlier but not applied.
  getSchemeParam()->setValue(Variant(currentScheme_), false);
}
