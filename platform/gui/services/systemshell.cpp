#include "platform/gui/services/systemshell.h"

#include "platform/gui/services/answerscript.h"
#include "platform/system/kernel/console.h"

SystemShell& SystemShell::instance() {
  static SystemShell* shell = new SystemShell;
  return *shell;
}

bool SystemShell::openUrl(const std::string& url) {
  bool opened = AnswerScript::instance().ask("openUrl", url, 0) != 0;
  if (!opened) Console::instance().writeLine("Not opened (no desktop): " + url);
  return opened;
}
