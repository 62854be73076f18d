/*
 * Passes both questions to the AnswerScript and takes any nonzero answer as yes. A null category
 * or name counts as empty: "File" with null asks "File|".
 */
#include "platform/gui/services/desktop.h"

#include <string>

#include "platform/gui/services/answerscript.h"

Desktop& Desktop::instance() {
  static Desktop* desktop = new Desktop;
  return *desktop;
}

bool Desktop::isQuitReady() { return AnswerScript::instance().ask("quitReady", "", 1) != 0; }

bool Desktop::handleCommand(const char* category, const char* name) {
  std::string detail = std::string(category ? category : "") + "|" + (name ? name : "");
  return AnswerScript::instance().ask("desktopCommand", detail, 0) != 0;
}
