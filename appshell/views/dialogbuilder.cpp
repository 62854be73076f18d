/*
 * Prepares the GUI library's dialog builder once, at construction, and forwards dialogs to it; a
 * theme or string table installed later is not passed on from here.
 */
#include "appshell/views/dialogbuilder.h"

#include "appshell/views/guiobject.h"
#include "core/object/translatedstring.h"
#include "params/components/component.h"

DialogBuilder::DialogBuilder() : builder_(createGuiObject<IDialogBuilder>(IDialogBuilder::kClassId)) {
  if (!builder_) return;
  builder_->setTheme(Component::getApplicationTheme());
  builder_->setTranslations(TranslatedString::getTable());
}

int32_t DialogBuilder::runDialog(INativeView* view, int64_t style, int32_t option1, int32_t option2) {
  return builder_ ? builder_->runDialog(view, style, option1, option2) : -1;
}
