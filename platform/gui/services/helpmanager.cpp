#include "platform/gui/services/helpmanager.h"

#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/system/kernel/console.h"

HelpManager& HelpManager::instance() {
  static HelpManager* manager = new HelpManager;
  return *manager;
}

void HelpManager::showHelpTopic(const char* topic) {
  std::string text = topic ? topic : "";
  AnswerScript::instance().ask("showHelpTopic", text, 0);
  Console::instance().writeLine("Help: " + text + " (no help viewer)");
}

void HelpManager::startContextHelp() {
  AnswerScript::instance().ask("contextHelp", "", 0);
  Console::instance().writeLine("Help: context help (no help viewer)");
}
