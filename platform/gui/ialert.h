#pragma once
// The GUI library's message box. Made through the plug-in manager (class
// kAlertClassId, interface IAlert::iid) once the GUI library is registered.

#include <cstdint>

#include "platform/text/iunknown.h"

/// Class UID of the GUI library's alerts for the plug-in manager.
inline constexpr UID kAlertClassId{0x9BF3ECB5, 0x5BB2, 0x4EB4, 0xAA, 0xAC, 0x29, 0xAF, 0xF4, 0x66, 0x45, 0xA5};

/// How an alert presents its text.
enum class AlertKind : int32_t {
  kPlain = 0,        ///< no particular tone (most questions)
  kInformation = 1,  ///< something the user should know
  kError = 2,        ///< something failed
};

class IAlert : public IUnknown {
 public:
  static constexpr UID iid{0xFC819A81, 0x771F, 0x40BB, 0xB8, 0x89, 0x8D, 0xDF, 0xD6, 0xB5, 0x63, 0x58};

  /// A message (UTF-16, terminated; null counts as empty) with its kind;
  /// one button.
  virtual void setMessage(const char16_t* text, AlertKind kind) = 0;
  /// A question with its kind; two buttons, the first (0) affirmative.
  virtual void setQuestion(const char16_t* text, AlertKind kind) = 0;
  /// The window title (null: the application's).
  virtual void setTitle(const char16_t* title) = 0;
  /// The text set last, lent; never null.
  virtual const char16_t* getText() const = 0;
  /// Shows the alert modally; answers the index of the chosen button.
  virtual int32_t run() = 0;

 protected:
  ~IAlert() = default;
};
