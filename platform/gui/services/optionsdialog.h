#pragma once
// The Options dialog of the GUI library. With a display presenter and a page
// reader (both entered here) and no answer queued it is shown there.
// Headless, run answers from the AnswerScript under "runOptionsDialog"
// (detail: "lists N, selected I"), else 0 (canceled).

#include "platform/gui/services/ioptionsdialog.h"
#include "platform/gui/services/ioptionspresenter.h"
#include "platform/text/unknownimplementation.h"

class OptionsDialog final : public UnknownImplementation<IOptionsDialog> {
 public:
  OptionsDialog() = default;
  /// Enters the class with the plug-in manager (IOptionsDialog::kClassId).
  static void registerClass();
  /// The display's presenter (lent until withdrawn with null).
  static void setPresenter(IOptionsPresenter* presenter);
  static IOptionsPresenter* getPresenter();
  /// The application's reader of its lists (lent until withdrawn with null).
  static void setPageReader(IOptionPageReader* reader);
  static IOptionPageReader* getPageReader();

  int32_t run(IUnknown* const* lists, int32_t count, int32_t index) override;

 private:
  ~OptionsDialog() override = default;
};
