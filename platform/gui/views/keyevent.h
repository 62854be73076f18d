#pragma once
// A key of the keyboard pressed or released (class 1: type 0 down, type 1
// up), for the view that has the focus. Its record is a view event's: the
// key's code at byte 16, the character it types at byte 20, the modifier
// keys at byte 24 (where mouse handlers read them) and an auto-repeat flag
// at byte 28.
//
// A key's code is its visible ASCII character, letters in upper case ('Q'
// whether or not Shift is held), or one of the named keys below; the
// character is what the key types with the modifiers held (0 for none).

#include <cstdint>
#include <string>

#include "platform/guivalues/guievent.h"

struct KeyEvent : ViewEvent {
  enum Type : int32_t { kKeyDown = 0, kKeyUp = 1 };
  /// The keys that type no visible character.
  enum Code : int32_t {
    kNone = 0,
    kSpace = ' ',
    kEscape = 0x100,
    kReturn,
    kTab,
    kBackspace,
    kDelete,
    kInsert,
    kLeft,
    kUp,
    kRight,
    kDown,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kF1 = 0x120,  ///< kF1 + n - 1 is Fn, up to F24
    kLastF = kF1 + 23,
  };
  /// Modifier keys among the modifier bits (as MouseEvent::keys).
  static constexpr uint32_t kShift = 0x08, kCtrl = 0x10, kAlt = 0x20, kMeta = 0x40;

  KeyEvent(int32_t type, int32_t code, int32_t character, uint32_t modifiers, bool repeat = false)
      : ViewEvent(EventClass::kKey, type) {
    data[0] = code;
    data[1] = character;
    data[2] = static_cast<int32_t>(modifiers & (kShift | kCtrl | kAlt | kMeta));
    data[3] = repeat ? 1 : 0;
  }

  int32_t getCode() const { return data[0]; }
  int32_t getCharacter() const { return data[1]; }
  uint32_t getModifiers() const { return static_cast<uint32_t>(data[2]); }
  bool isRepeat() const { return data[3] != 0; }

  /// The key with its modifiers as the command table writes keys ("Ctrl+Q",
  /// "Shift+F1", "Escape", "Alt+Left", "Space"); false (out emptied) for a
  /// code with no written form.
  bool toCommandKey(std::string& out) const;
};

static_assert(sizeof(KeyEvent) == sizeof(ViewEvent), "a key event is a view event's record");
