/*
 * Chooses who answers the Options dialog: the presenter on a display, or the AnswerScript when
 * there is none or an answer is queued. The presenter and reader are entered once for all dialogs,
 * not per instance.
 */
#include "platform/gui/services/optionsdialog.h"

#include <new>
#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"

namespace {

// Neither object is held, so whoever enters one must keep it alive until it is replaced or set to
// null.
IOptionsPresenter* gPresenter = nullptr;  // lent
IOptionPageReader* gReader = nullptr;     // lent

constexpr const char* kQuestion = "runOptionsDialog";

}  // namespace

void OptionsDialog::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IOptionsDialog*>(new (std::nothrow) OptionsDialog); });
}

void OptionsDialog::setPresenter(IOptionsPresenter* presenter) { gPresenter = presenter; }
IOptionsPresenter* OptionsDialog::getPresenter() { return gPresenter; }
void OptionsDialog::setPageReader(IOptionPageReader* reader) { gReader = reader; }
IOptionPageReader* OptionsDialog::getPageReader() { return gReader; }

int32_t OptionsDialog::run(IUnknown* const* lists, int32_t count, int32_t index) {
  if (!lists || count < 1) return 0;
  AnswerScript& script = AnswerScript::instance();
  // A queued answer wins even with a display, and a presenter without a reader is not used, since
  // it could not read the lists.
  if (gPresenter && gReader && !script.isQueued(kQuestion))
    return gPresenter->runOptions(lists, count, index, *gReader);
  std::string detail = "lists " + std::to_string(count) + ", selected " + std::to_string(index);
  // The default of 0 means cancel.
  return script.ask(kQuestion, detail, 0);
}
