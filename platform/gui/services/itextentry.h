#pragma once
// The GUI library's text entry: asks the user for one line of text (a new
// name, a password) with OK and Cancel. Made through the plug-in manager
// (kClassId, iid).

#include "platform/text/iunknown.h"

class ITextEntry : public IUnknown {
 public:
  static constexpr UID iid{0x5C1E7A42, 0x2D9B, 0x4F63, 0x9A, 0x0E, 0x71, 0xB4, 0x3C, 0x88, 0xE2, 0x15};
  static constexpr UID kClassId{0xB2A4D9E7, 0x6F13, 0x4C05, 0x8E, 0x51, 0x0D, 0x9C, 0x27, 0x6A, 0xF3, 0x40};

  /// The window title and the line above the entry (UTF-16; null: empty).
  virtual void setTitle(const char16_t* title) = 0;
  virtual void setPrompt(const char16_t* prompt) = 0;
  /// The text proposed (UTF-16; null: empty); after a confirmed run, the
  /// text entered.
  virtual void setText(const char16_t* text) = 0;
  virtual const char16_t* getText() const = 0;
  /// A secret entry (a password) hides what is typed; its text is never
  /// recorded, printed or kept after the entry goes.
  virtual void setSecret(bool secret) = 0;
  /// Shows the entry; true when the user confirmed (the text is then in
  /// getText), false when canceled (the text stays as proposed).
  virtual bool run() = 0;

 protected:
  ~ITextEntry() = default;
};
