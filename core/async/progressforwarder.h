#pragma once
// A progress notifier that passes what it is told on to another notifier,
// keeping the window-wide settings (title, cancel button) to itself.

#include "core/async/iprogressnotify.h"
#include "core/object/objectreference.h"
#include "core/object/unknown.h"

class ProgressForwarder : public Unknown, public IProgressNotify {
 public:
  /// A further interface of progress windows that a forwarder answers by
  /// asking its target.
  static constexpr UID kTargetInterface{0xDDC015D0, 0x1776, 0x4725, 0x82, 0x01, 0x89, 0x0C, 0xD8, 0x55, 0x65, 0xCC};

  /// target: retained (may be null: then everything is dropped).
  explicit ProgressForwarder(IProgressNotify* target);
  ProgressForwarder(const ProgressForwarder&) = delete;
  ProgressForwarder& operator=(const ProgressForwarder&) = delete;

  /// IProgressNotify (retained) and IUnknown; kTargetInterface is asked of
  /// the target; else kNoInterface and null.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)

  /// Dropped.
  void setTitle(const String& title) override;
  /// Dropped.
  void setCancelEnabled(bool state) override;
  void beginProgress() override;
  void endProgress() override;
  /// Null: a forwarder has no detail notifier.
  [[nodiscard]] IProgressNotify* getDetailProgress() override { return nullptr; }
  void setText(const String& text) override;
  void setProgress(const ProgressState& state) override;
  /// The target's answer; false without a target.
  bool isCanceled() override;

  IProgressNotify* getTarget() const { return target_.get(); }

 protected:
  ObjectReference<IProgressNotify> target_;
};
