#include "platform/gui/services/formwindows.h"

#include "platform/gui/services/answerscript.h"

FormWindows& FormWindows::instance() {
  static FormWindows* windows = new FormWindows;
  return *windows;
}

void FormWindows::openWindow(const std::string& form) {
  AnswerScript::instance().ask("openWindow", form, 0);
  open_.insert(form);
}

void FormWindows::closeWindow(const std::string& form) {
  AnswerScript::instance().ask("closeWindow", form, 0);
  open_.erase(form);
}

bool FormWindows::isOpen(const std::string& form) const { return open_.count(form) != 0; }
