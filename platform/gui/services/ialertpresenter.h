#pragma once
// Shows an alert on a display and waits for the user's button.

#include <cstdint>
#include <string>

#include "platform/gui/ialert.h"

class IAlertPresenter {
 public:
  /// Shows title and text (UTF-8) with one button (a message) or two (a
  /// question: the first affirmative) and answers the index of the button
  /// chosen; a window closed without a button answers the headless
  /// default (0 for a message, 1 for a question).
  virtual int32_t runAlert(const std::string& title, const std::string& text, AlertKind kind, bool question) = 0;

 protected:
  ~IAlertPresenter() = default;
};
