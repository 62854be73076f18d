/*
 * Builds a panel from top to bottom out of an options page: the head line, a row for each
 * parameter found, then the editor view if the page creates one. A running top carries the layout
 * along, so the rows must be placed before the editor's rectangle is worked out.
 */
#include "program/forms/optionpageform.h"

#include <string>

#include "appshell/options/commandeditoroption.h"
#include "appshell/options/useroption.h"
#include "core/object/objectreference.h"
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
  // The panel's native view holds the panel; the view's one reference is ours
  // until it is handed to the caller.
  auto held = adoptReference(UserControl::handOverNativeView(panel));
  // held drops its reference on this early return; detach at the end gives it up without dropping
  // it.
  if (!NativeView::from(held.get())) return nullptr;
  int32_t top = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
  ParamContainer& params = page->getParams();
  for (int32_t i = 0; i < params.countParameters(); ++i) {
    IParameter* parameter = params.getParameterAt(i);
    if (!parameter) continue;
    // Rows run from 12 to 628, 616 wide; the control is made at the origin in that size.
    const Rect row{12, top, kWidth - 12, top + ParamControlView::kHeight};
    (void)panel->place(UserControl::handOverNativeView(
                           new (std::nothrow) ParamControlView(Rect{0, 0, row.getWidth(), row.getHeight()}, parameter)),
                       row, i == 0 ? "Settings" : "");
    top += ParamControlView::kHeight + 4;
  }
  // The editor gets the height the rows left, down to 428 (440 - 12), so each further row makes it
  // shorter.
  const Rect editor{12, top + FormPanel::kCaptionHeight + 8, kWidth - 12, kHeight - 12};
  if (IUnknown* view = page->createView(CString(CommandEditorOption::kEditorView), Variant(), editor))
    (void)panel->place(view, editor, "Keyboard shortcuts");
  return NativeView::from(held.detach());
}
