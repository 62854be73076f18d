#pragma once
// One level of a GUI library progress window as a progress notifier: level
// 0 is the whole job (title, cancel button, text and bar), the next level
// the detail of its current step.
//
// Ownership: the window (one reference).

#include "core/async/iprogressnotify.h"
#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "platform/gui/services/iprogresswindow.h"

class ProgressWindowNotify : public Unknown, public IProgressNotify {
 public:
  /// window: retained (not null); level: 0 for the whole job.
  ProgressWindowNotify(IProgressWindow* window, int32_t level);
  ProgressWindowNotify(const ProgressWindowNotify&) = delete;
  ProgressWindowNotify& operator=(const ProgressWindowNotify&) = delete;

  /// IProgressNotify (retained) and IUnknown.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// Level 0 only: the window's title and cancel button.
  void setTitle(const String& title) override;
  void setCancelEnabled(bool state) override;
  void beginProgress() override;
  void endProgress() override;
  /// The notifier of the next level (a new reference), or null when the
  /// window has no further level.
  [[nodiscard]] IProgressNotify* getDetailProgress() override;
  void setText(const String& text) override;
  void setProgress(const ProgressState& state) override;
  bool isCanceled() override { return window_->isCanceled(); }

  int32_t getLevel() const { return level_; }

 private:
  ObjectReference<IProgressWindow> window_;
  int32_t level_;
};
