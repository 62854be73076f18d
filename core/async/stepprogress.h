#pragma once
// The notifier of one step of a MultiProgress: reports go to the window's
// detail notifier and move the overall progress.

#include "core/async/multiprogress.h"
#include "core/async/progressforwarder.h"
#include "core/object/objectreference.h"

class StepProgress : public ProgressForwarder {
 public:
  /// target: the window's detail notifier, retained. owner: retained for as
  /// long as this notifier lives.
  StepProgress(IProgressNotify* target, MultiProgress* owner);

  /// The target's setProgress, then the owner's updateStepProgress.
  void setProgress(const ProgressState& state) override;

 private:
  ObjectReference<MultiProgress> owner_;
};
