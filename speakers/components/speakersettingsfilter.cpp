/*
 * Answers whether a named component or parameter belongs in a settings snapshot. Both load and
 * save end in accept, which picks a name list by kind; the lists name what is left out, so an
 * unlisted name passes.
 */
#include "speakers/components/speakersettingsfilter.h"

#include <cstring>
#include <string_view>

DEFINE_CLASS(SpeakerSettingsFilter, Object, "SpeakerSettingsFilter");

namespace {

// A text shorter than the prefix compares unequal: "de" does not start with "dev".
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool acceptComponent(std::string_view name) {
  if (name == "groupeq" || name == "multilimiter" || name == "xover" || name == "output") return false;
  return !startsWith(name, "dev") && !startsWith(name, "firmware");
}

bool acceptParameter(std::string_view name) {
  // The contour choice travels; its details belong to the contour.
  if (name == "contour") return true;
  // Must follow the exact "contour" test, since that name matches this prefix too.
  if (startsWith(name, "contour") || startsWith(name, "amplevel") || startsWith(name, "linkCh")) return false;
  return name != "ctrl_id" && name != "presetloading" && name != "nickname" && name != "name" && name != "grill_led_on";
}

}  // namespace

tresult SpeakerSettingsFilter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStorageFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool SpeakerSettingsFilter::accept(const char* kind, const char* name) {
  // Checked first because a string_view must not be built from null.
  if (!kind || !name) return false;
  if (std::strcmp(kind, "Component") == 0) return acceptComponent(name);
  if (std::strcmp(kind, "Parameter") == 0) return acceptParameter(name);
  return false;
}
