#pragma once
// Shows the windows of forms on a display. Without one (headless) the form
// windows are only kept as open or closed.

#include <string>

class IFormPresenter {
 public:
  /// Shows the window of form (brings it forward when shown already); false
  /// when it cannot be shown (no such form).
  virtual bool showForm(const std::string& form) = 0;
  /// Closes the window of form; nothing when it is not shown.
  virtual void hideForm(const std::string& form) = 0;

 protected:
  ~IFormPresenter() = default;
};
