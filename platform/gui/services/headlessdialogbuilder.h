#pragma once
// The dialog builder of the headless GUI library: no dialog is shown; the
// answer comes from the AnswerScript under "runDialog" (the view's title as
// detail), else 0 (canceled).

#include "platform/gui/services/idialogbuilder.h"
#include "platform/text/unknownimplementation.h"

class HeadlessDialogBuilder final : public UnknownImplementation<IDialogBuilder> {
 public:
  HeadlessDialogBuilder() = default;
  /// Enters the class with the plug-in manager (IDialogBuilder::kClassId).
  static void registerClass();

  void setTheme(IUnknown* theme) override;
  void setTranslations(ITranslationTable* table) override;
  int32_t runDialog(INativeView* view, int64_t style, int32_t option1, int32_t option2) override;

  IUnknown* getTheme() const { return theme_; }
  ITranslationTable* getTranslations() const { return translations_; }

 private:
  ~HeadlessDialogBuilder() override;
  IUnknown* theme_ = nullptr;                  // held
  ITranslationTable* translations_ = nullptr;  // held
};
