/*
 * Keeps the set of open form names, logs requests to open or close one, and passes them on to a
 * presenter if there is one. The set is kept without a presenter too, which lets setPresenter show
 * forms opened earlier.
 */
#include "platform/gui/services/formwindows.h"

#include "platform/gui/services/answerscript.h"

FormWindows& FormWindows::instance() {
  static FormWindows* windows = new FormWindows;
  return *windows;
}

void FormWindows::openWindow(const std::string& form) {
  AnswerScript::instance().ask("openWindow", form, 0);
  open_.insert(form);
  if (presenter_) presenter_->showForm(form);
}

void FormWindows::closeWindow(const std::string& form) {
  AnswerScript::instance().ask("closeWindow", form, 0);
  // The request is logged either way, but only a form that was open is hidden.
  if (open_.erase(form) != 0 && presenter_) presenter_->hideForm(form);
}

void FormWindows::closeAll() {
  if (presenter_)
    for (const std::string& form : open_) presenter_->hideForm(form);
  open_.clear();
}

void FormWindows::setPresenter(IFormPresenter* presenter) {
  presenter_ = presenter;
  if (presenter_)
    for (const std::string& form : open_) presenter_->showForm(form);
}

bool FormWindows::isOpen(const std::string& form) const { return open_.count(form) != 0; }
