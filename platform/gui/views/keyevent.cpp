/*
 * Turns a key event into the text a command table is searched with: modifiers first, then the key,
 * as in "Ctrl+Shift+A". Named keys are tried first, then function keys, then printable ASCII. For
 * other codes toCommandKey answers false and leaves out empty.
 */
#include "platform/gui/views/keyevent.h"

namespace {

const char* nameOf(int32_t code) {
  switch (code) {
    case KeyEvent::kSpace:
      return "Space";
    case KeyEvent::kEscape:
      return "Escape";
    case KeyEvent::kReturn:
      return "Return";
    case KeyEvent::kTab:
      return "Tab";
    case KeyEvent::kBackspace:
      return "Backspace";
    case KeyEvent::kDelete:
      return "Delete";
    case KeyEvent::kInsert:
      return "Insert";
    case KeyEvent::kLeft:
      return "Left";
    case KeyEvent::kUp:
      return "Up";
    case KeyEvent::kRight:
      return "Right";
    case KeyEvent::kDown:
      return "Down";
    case KeyEvent::kHome:
      return "Home";
    case KeyEvent::kEnd:
      return "End";
    case KeyEvent::kPageUp:
      return "PageUp";
    case KeyEvent::kPageDown:
      return "PageDown";
    default:
      return nullptr;
  }
}

}  // namespace

bool KeyEvent::toCommandKey(std::string& out) const {
  out.clear();
  const int32_t code = getCode();
  std::string key;
  if (const char* name = nameOf(code)) {
    key = name;
  } else if (code >= kF1 && code <= kLastF) {
    // Numbers count from one: kF1 + 4 gives "F5".
    key = "F" + std::to_string(code - kF1 + 1);
  } else if (code > ' ' && code <= '~') {
    // Letters are written in upper case, so 'a' (97 - 97 + 65) and 'A' both give "A"; Shift shows
    // up through its modifier alone.
    key.assign(1, code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : static_cast<char>(code));
  } else {
    return false;
  }
  // The command table's order of modifiers.
  const uint32_t modifiers = getModifiers();
  if (modifiers & kCtrl) out += "Ctrl+";
  if (modifiers & kAlt) out += "Alt+";
  if (modifiers & kShift) out += "Shift+";
  if (modifiers & kMeta) out += "Meta+";
  out += key;
  return true;
}
