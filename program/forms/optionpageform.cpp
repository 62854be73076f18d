#include "program/forms/optionpageform.h"

#include <string>

#include "appshell/options/commandeditoroption.h"
#include "appshell/options/useroption.h"
#include "core/text/cstring.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formpanel.h"
#include "program/forms/paramcontrolview.h"

NativeView* OptionPageForm::make(IUnknown* controller) {
  UserOption* page = unknownCast<UserOption>(controller);
  if (!page) return nullptr;
  const std::string title(
      CString(page->getTitle().isEmpty() ? page->getName() : page->getTitle(), TextEncoding::UTF8).str());
  auto* panel = new (std::nothrow) FormPanel(Rect{0, 0, kWidth, kHeight}, title);
  if (!panel) return nullptr;
  NativeView* root = NativeView::from(panel->getNativeView());
  if (!root) {
    panel->release();  // no native view: the panel keeps its creation reference
    return nullptr;
  }
  int32_t top = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
  ParamContainer& params = page->getParams();
  for (int32_t i = 0; i < params.countParameters(); ++i) {
    IParameter* parameter = params.getParameterAt(i);
    if (!parameter) continue;
    const Rect row{12, top, kWidth - 12, top + ParamControlView::kHeight};
    (void)panel->place(UserControl::handOverNativeView(
                           new (std::nothrow) ParamControlView(Rect{0, 0, row.getWidth(), row.getHeight()}, parameter)),
                       row, i == 0 ? "Settings" : "");
    top += ParamControlView::kHeight + 4;
  }
  const Rect editor{12, top + FormPanel::kCaptionHeight + 8, kWidth - 12, kHeight - 12};
  if (IUnknown* view = page->createView(CString(CommandEditorOption::kEditorView), Variant(), editor))
    (void)panel->place(view, editor, "Keyboard shortcuts");
  return root;
}
