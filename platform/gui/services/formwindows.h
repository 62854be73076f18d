#pragma once
// The windows of the skin's forms, which the application opens and closes by
// form name ("NetworkBrowser", "GroupInspector", "Inspector"). The headless
// GUI library has no windows to show: it keeps which forms are open and
// records "openWindow: <form>" and "closeWindow: <form>" in the AnswerScript.
// With a display backend (setPresenter) the windows are shown as well.

#include <set>
#include <string>

#include "platform/gui/services/iformpresenter.h"

class FormWindows {
 public:
  /// The process's form windows (never destroyed).
  static FormWindows& instance();

  /// Opens the window of the form (an open one stays open).
  void openWindow(const std::string& form);
  /// Closes the window of the form (nothing when it is not open).
  void closeWindow(const std::string& form);
  /// True while the window of the form is open.
  bool isOpen(const std::string& form) const;
  /// Closes every window (tests start from none).
  void closeAll();
  /// The display's presenter (lent until withdrawn with null); forms open
  /// already are shown at once.
  void setPresenter(IFormPresenter* presenter);
  IFormPresenter* getPresenter() const { return presenter_; }
  /// The forms open now, by name.
  const std::set<std::string>& getOpenForms() const { return open_; }

 private:
  FormWindows() = default;
  std::set<std::string> open_;
  IFormPresenter* presenter_ = nullptr;
};
