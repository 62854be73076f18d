/*
 * Answers dialogs from the AnswerScript, with the view's title as detail. The theme and
 * translation table are only held, each until replaced or until the builder is destroyed;
 * runDialog uses neither.
 */
#include "platform/gui/services/headlessdialogbuilder.h"

#include <new>
#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/gui/views/inativeview.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/istring.h"

namespace {

// Retains the new object before releasing the old, so setting the same one again cannot destroy
// it. Null just empties the slot.
template <class T>
void hold(T*& slot, T* object) {
  if (object) object->retain();
  T* old = slot;
  slot = object;
  if (old) old->release();
}

}  // namespace

void HeadlessDialogBuilder::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IDialogBuilder*>(new (std::nothrow) HeadlessDialogBuilder); });
}

HeadlessDialogBuilder::~HeadlessDialogBuilder() {
  releaseAndClear(theme_);
  releaseAndClear(translations_);
}

void HeadlessDialogBuilder::setTheme(IUnknown* theme) { hold(theme_, theme); }

void HeadlessDialogBuilder::setTranslations(ITranslationTable* table) { hold(translations_, table); }

int32_t HeadlessDialogBuilder::runDialog(INativeView* view, int64_t, int32_t, int32_t) {
  std::string title;
  VariantValue v;
  if (view && view->getProperty(INativeView::kTitle, v) && v.kind() == VariantValue::kString && v.text) {
    char buffer[256];
    // The buffer starts uninitialized and is read only after a positive result; otherwise the
    // title stays empty.
    if (v.text->toCString(TextEncoding::UTF8, buffer, sizeof buffer) > 0) title = buffer;
  }
  // Runs on every path, with or without a title; title holds its own copy by now.
  VariantValueClear(v);
  return AnswerScript::instance().ask("runDialog", title, 0);
}
