#pragma once
// The GUI library's message box. Made through the plug-in manager (class
// Alert::kClassId, interface IAlert::iid).

#include <cstdint>

#include "platform/text/iunknown.h"

class IAlert : public IUnknown {
 public:
  static constexpr UID iid{0xFC819A81, 0x771F, 0x40BB, 0xB8, 0x89, 0x8D, 0xDF, 0xD6, 0xB5, 0x63, 0x58};

  /// A message (UTF-16, terminated; null counts as empty) with its kind
  /// (1 information, 2 error); one button.
  virtual void setMessage(const char16_t* text, int32_t kind) = 0;
  /// A question with its kind; two buttons, the first (0) affirmative.
  virtual void setQuestion(const char16_t* text, int32_t kind) = 0;
  /// The window title (null: the application's).
  virtual void setTitle(const char16_t* title) = 0;
  /// The text set last, lent; never null.
  virtual const char16_t* getText() const = 0;
  /// Shows the alert modally; answers the index of the chosen button.
  virtual int32_t run() = 0;

 protected:
  ~IAlert() = default;
};
