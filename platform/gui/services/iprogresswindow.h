#pragma once
// The GUI library's progress window: a title, one or more levels (each a
// text and a bar: level 0 the whole job, the next ones its current part),
// and a cancel button. Made through the plug-in manager by one of two
// classes (modeless or modal) and iid. It is a subject: a hit on the cancel
// button tells its observers "cancelButtonHit" from the run loop.

#include <cstdint>

#include "platform/text/iunknown.h"

class IProgressWindow : public IUnknown {
 public:
  static constexpr UID iid{0x3B8D52E6, 0x91C4, 0x4E0F, 0xA7, 0x3D, 0x28, 0xF5, 0x6C, 0x0B, 0xD9, 0x14};
  /// A window that leaves the rest of the program usable.
  static constexpr UID kClassId{0x70346F66, 0x3984, 0x45B3, 0xA5, 0x7C, 0xA6, 0x10, 0x00, 0xF2, 0x39, 0xC0};
  /// A window that blocks the rest of the program while it is shown.
  static constexpr UID kModalClassId{0x75BD62FA, 0xE314, 0x49A2, 0x87, 0xFF, 0xFA, 0x7B, 0x03, 0xCD, 0xBD, 0x16};

  static constexpr int32_t kMaxLevels = 4;

  /// The window the progress belongs to (held until close; null: none).
  virtual void setOwner(IUnknown* owner) = 0;
  /// The number of levels, 1 to kMaxLevels (clamped).
  virtual void setLevels(int32_t count) = 0;
  virtual int32_t getLevels() const = 0;
  /// The number of steps of the job (at least 1): "%(2)" of the title.
  virtual void setTotal(int32_t total) = 0;
  /// The title (UTF-16; null: empty); "%(1)" shows the current step and
  /// "%(2)" the total.
  virtual void setTitle(const char16_t* title) = 0;
  virtual void setCancelEnabled(bool state) = 0;
  /// The modal state of the job: begun before its work, ended after it.
  virtual void beginModal() = 0;
  virtual void endModal() = 0;
  /// Level 0: the window shows / hides (begins nest: it hides at the end
  /// matching its first begin); another level: its part begins / ends.
  /// Levels outside the window's count are ignored.
  virtual void beginProgress(int32_t level) = 0;
  virtual void endProgress(int32_t level) = 0;
  /// The next step of the job begins ("%(1)" moves on by one).
  virtual void nextStep() = 0;
  /// The text and the bar of a level (fraction 0..1, clamped; indeterminate:
  /// no known fraction).
  virtual void setText(int32_t level, const char16_t* text) = 0;
  virtual void setProgress(int32_t level, double fraction, bool indeterminate) = 0;
  /// True between the first beginProgress(0) and its matching
  /// endProgress(0), or close.
  virtual bool isShown() const = 0;
  /// True once the user hit cancel.
  virtual bool isCanceled() const = 0;
  /// Hides the window and lets go of its owner.
  virtual void close() = 0;

 protected:
  ~IProgressWindow() = default;
};
