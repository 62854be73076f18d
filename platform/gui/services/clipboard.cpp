#include "platform/gui/services/clipboard.h"

#include "platform/gui/services/answerscript.h"

Clipboard& Clipboard::instance() {
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

void Clipboard::flush() { AnswerScript::instance().ask("flushClipboard", "", 0); }
