/*
 * Decides who answers a request to open an address: a queued script answer comes first, then the
 * display's opener, else the script's default of 0. The script is asked in every case, so the
 * request is recorded.
 */
#include "platform/gui/services/systemshell.h"

#include "platform/gui/services/answerscript.h"
#include "platform/system/kernel/console.h"

SystemShell& SystemShell::instance() {
  static SystemShell* shell = new SystemShell;
  return *shell;
}

bool SystemShell::openUrl(const std::string& url) {
  AnswerScript& script = AnswerScript::instance();
  // Looked up before ask, which may use up the queued answer.
  const bool answered = script.isQueued("openUrl");
  const bool scripted = script.ask("openUrl", url, 0) != 0;
  if (opener_ && !answered) {
    if (opener_(url)) return true;
    Console::instance().writeLine("Not opened (no program shows it): " + url);
    return false;
  }
  if (!scripted) Console::instance().writeLine("Not opened (no desktop): " + url);
  return scripted;
}
