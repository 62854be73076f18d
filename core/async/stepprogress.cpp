#include "core/async/stepprogress.h"

#include "core/async/multiprogress.h"
#include "core/object/objectreference.h"

StepProgress::StepProgress(IProgressNotify* target, MultiProgress* owner) : ProgressForwarder(target), owner_(owner) {}

void StepProgress::setProgress(const ProgressState& state) {
  ProgressForwarder::setProgress(state);
  if (!owner_) return;
  // The owner stays alive for the call even if the window lets go of us.
  ObjectReference<MultiProgress> owner = owner_;
  owner->updateStepProgress(state);
}
