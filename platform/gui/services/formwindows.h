#pragma once
// The windows of the skin's forms, which the application opens and closes by
// form name ("NetworkBrowser", "GroupInspector", "Inspector"). The headless
// GUI library has no windows to show: it keeps which forms are open and
// records "openWindow: <form>" and "closeWindow: <form>" in the AnswerScript.

#include <set>
#include <string>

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
  void closeAll() { open_.clear(); }

 private:
  FormWindows() = default;
  std::set<std::string> open_;
};
