#include "core/async/stepprogress.h"

#include "core/async/multiprogress.h"

StepProgress::StepProgress(IProgressNotify* target, MultiProgress* owner)
    : ProgressForwarder(target), owner_(retainOf(owner)) {}

StepProgress::~StepProgress() { releaseAndClear(owner_); }

void StepProgress::setProgress(const ProgressState& state) {
  ProgressForwarder::setProgress(state);
  if (!owner_) return;
  // The owner stays alive for the call even if the window lets go of us.
  MultiProgress* owner = retainOf(owner_);
  owner->updateStepProgress(state);
  owner->release();
}
