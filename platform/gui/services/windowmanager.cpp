/*
 * Passes each window request to the AnswerScript with a default of 0, so without an answer no
 * other instance counts as activated. Only the ready flag is kept here; the other requests leave
 * no state behind.
 */
#include "platform/gui/services/windowmanager.h"

#include "platform/gui/services/answerscript.h"

WindowManager& WindowManager::instance() {
  static WindowManager* manager = new WindowManager;
  return *manager;
}

bool WindowManager::activateOtherInstance(int32_t) {
  return AnswerScript::instance().ask("activateOtherInstance", "", 0) != 0;
}

void WindowManager::restoreWindowState() { AnswerScript::instance().ask("restoreWindowState", "", 0); }

void WindowManager::storeWindowState() { AnswerScript::instance().ask("storeWindowState", "", 0); }

void WindowManager::setApplicationReady(bool ready) {
  ready_ = ready;
  AnswerScript::instance().ask("applicationReady", ready ? "1" : "0", 0);
}
