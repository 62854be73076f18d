#pragma once
// The Options dialog of the headless GUI library: nothing is shown; run
// answers from the AnswerScript under "runOptionsDialog" (detail: "lists N,
// selected I"), else 0 (canceled).

#include "platform/gui/services/ioptionsdialog.h"
#include "platform/text/unknownimplementation.h"

class OptionsDialog final : public UnknownImplementation<IOptionsDialog> {
 public:
  OptionsDialog() = default;
  /// Enters the class with the plug-in manager (IOptionsDialog::kClassId).
  static void registerClass();

  int32_t run(IUnknown* const* lists, int32_t count, int32_t index) override;

 private:
  ~OptionsDialog() override = default;
};
