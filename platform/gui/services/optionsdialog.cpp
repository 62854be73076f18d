#include "platform/gui/services/optionsdialog.h"

#include <new>
#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"

void OptionsDialog::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IOptionsDialog*>(new (std::nothrow) OptionsDialog); });
}

int32_t OptionsDialog::run(IUnknown* const* lists, int32_t count, int32_t index) {
  if (!lists || count < 1) return 0;
  std::string detail = "lists " + std::to_string(count) + ", selected " + std::to_string(index);
  return AnswerScript::instance().ask("runOptionsDialog", detail, 0);
}
