#pragma once
// The Options dialog as a modal GTK window: at the left the pages of every
// list (under the list's title when there is more than one list), at the
// right the selected page's view hosted as in a form window (a line saying
// so for a page without a view), and "Cancel", "Apply" and "OK" below. The
// pages are opened when the dialog shows and closed when it goes; Apply and
// OK put the edits of every page that holds some into effect. The selected
// page is remembered by its list. Named for tests: window "options",
// "options-pages" (rows "options-page-<n>", n counting pages over all lists),
// the pages' "options-stack", "options-cancel", "options-apply", "options-ok".

#include <gtk/gtk.h>

#include <functional>

#include "platform/gui/services/ioptionspresenter.h"

class GtkOptionsPresenter final : public IOptionsPresenter {
 public:
  /// parent answers the window the dialog belongs to (lent; may answer null).
  explicit GtkOptionsPresenter(std::function<GtkWindow*()> parent = {}) : parent_(std::move(parent)) {}

  int32_t runOptions(IUnknown* const* lists, int32_t count, int32_t index, IOptionPageReader& reader) override;

 private:
  std::function<GtkWindow*()> parent_;
};
