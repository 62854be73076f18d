#pragma once
// A holder of the GUI library's dialog builder, set up with the
// application's theme and the installed string table.

#include "core/object/objectreference.h"
#include "platform/gui/services/idialogbuilder.h"
#include "platform/gui/views/inativeview.h"

class DialogBuilder {
 public:
  /// Makes the builder (none when the GUI library has none) and hands it the
  /// application's theme and the installed string table.
  DialogBuilder();

  /// Runs view (lent) as a modal dialog; the button that closed it, or -1
  /// without a builder.
  int32_t runDialog(INativeView* view, int64_t style, int32_t option1 = 0, int32_t option2 = 0);
  /// The builder, lent; null when none could be made.
  IDialogBuilder* getBuilder() const { return builder_.get(); }

 private:
  ObjectReference<IDialogBuilder> builder_;
};
