/*
 * Turns the names of settings that a reset skipped into one sentence and shows it in an alert.
 */
#include "speakers/components/resetnotice.h"

#include <string_view>

#include "core/object/objectreference.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/ialert.h"

namespace {

/// How the user knows a setting: a band's type by its band.
std::u16string titleOf(const CString& name) {
  const std::string_view text(name.str());
  std::string title(text);
  // "eqtype3" becomes "band 3"; a bare "eqtype" has no band to name and stays as it is.
  if (text.starts_with("eqtype") && text.size() > 6) title = "band " + std::string(text.substr(6));
  // Widens byte by byte, which is correct for ASCII names only.
  return std::u16string(title.begin(), title.end());
}

}  // namespace

std::u16string ResetNotice::textOf(const std::vector<CString>& names) {
  if (names.empty()) return {};
  std::u16string text(u"Not reset: ");
  for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? u", " : u"") + titleOf(names[i]);
  text += u".\nThe speaker has no entry that means the default there, so these settings stay as they are.";
  return text;
}

void ResetNotice::tell(const std::vector<CString>& names) {
  // Checked before the alert is made, so a reset that skipped nothing stays silent.
  if (names.empty()) return;
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return;
  const std::u16string text = textOf(names);
  alert->setMessage(text.c_str(), AlertKind::kInformation);
  (void)alert->run();
}
