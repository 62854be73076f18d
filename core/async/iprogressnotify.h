#pragma once
// The progress notifier of a progress window, and of the parts of a job that
// report into one.

#include <cstdint>

#include "platform/text/iunknown.h"

class String;

/// A progress report: the fraction done, or "indeterminate".
struct ProgressState {
  /// Flag: no known fraction (value is then meaningless, usually -1).
  static constexpr int32_t kIndeterminate = 1;

  double value = -1.0;  ///< fraction done, 0..1; -1 when unknown
  int32_t flags = 0;
};

class IProgressNotify : public IUnknown {
 public:
  static constexpr UID iid{0x9FB64AD1, 0x6465, 0x4A59, 0xAD, 0x63, 0x69, 0x49, 0x46, 0xD9, 0xA7, 0x04};

  /// The title of the whole operation (the window's).
  virtual void setTitle(const String& title) = 0;
  /// Whether the user may cancel the operation.
  virtual void setCancelEnabled(bool state) = 0;
  /// The operation starts reporting.
  virtual void beginProgress() = 0;
  /// The operation has finished reporting.
  virtual void endProgress() = 0;
  /// A notifier for the detail of the current step (a new reference), or null.
  [[nodiscard]] virtual IProgressNotify* getDetailProgress() = 0;
  /// The text describing what is being done.
  virtual void setText(const String& text) = 0;
  virtual void setProgress(const ProgressState& state) = 0;
  /// True when the user asked to cancel.
  virtual bool isCanceled() = 0;

 protected:
  ~IProgressNotify() = default;
};
