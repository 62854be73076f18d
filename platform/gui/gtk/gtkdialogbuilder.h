#pragma once
// The dialog builder on a display: runs a view as a modal GTK window, the
// view painted and taking input as in a form window, with "OK" and "Cancel"
// buttons below it (named "dialog-button-ok" and "dialog-button-cancel"), or
// "OK" alone for the style bit kTellOnly.
// The run loop keeps turning until a button is chosen or the window closes.
// Made through the plug-in manager (IDialogBuilder::kClassId) while the
// display backend is started.

#include <functional>

#include "platform/gui/services/idialogbuilder.h"
#include "platform/text/objectreference.h"
#include "platform/text/unknownimplementation.h"

typedef struct _GtkWindow GtkWindow;

class GtkDialogBuilder final : public UnknownImplementation<IDialogBuilder> {
 public:
  /// Enters the class with the plug-in manager in place of the one there.
  static void registerClass();
  /// Withdraws it (the headless builder takes its place again).
  static void unregisterClass();
  /// The window dialogs belong to (lent; may answer null).
  static void setParent(std::function<GtkWindow*()> parent);
  /// The dialog window shown now (lent), or null.
  static GtkWindow* getShownWindow();

  void setTheme(IUnknown* theme) override;
  void setTranslations(ITranslationTable* table) override;
  /// 1 for OK, 0 for Cancel or a closed window; -1 for a view that is not
  /// one of this library's.
  int32_t runDialog(INativeView* view, int64_t style, int32_t option1, int32_t option2) override;

 private:
  ~GtkDialogBuilder() override = default;
  ObjectReference<IUnknown> theme_;
  ObjectReference<ITranslationTable> translations_;
};
