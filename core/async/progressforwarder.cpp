/*
 * Relays progress calls to the target and drops them when there is none, so callers need not care
 * whether a target exists. StepProgress builds on this and also reports to its owner.
 */
#include "core/async/progressforwarder.h"

ProgressForwarder::ProgressForwarder(IProgressNotify* target) : target_(target) {}

tresult ProgressForwarder::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IProgressNotify>(this, iid, out)) return kResultOk;
  // The target answers for itself, so the caller receives the target's interface and not one of
  // the forwarder.
  if (iid == kTargetInterface) {
    if (target_) return target_->queryInterface(iid, out);
    return noInterface(out);
  }
  return Unknown::queryInterface(iid, out);
}

void ProgressForwarder::setTitle(const String&) {}

void ProgressForwarder::setCancelEnabled(bool) {}

void ProgressForwarder::beginProgress() {
  if (target_) target_->beginProgress();
}

void ProgressForwarder::endProgress() {
  if (target_) target_->endProgress();
}

void ProgressForwarder::setText(const String& text) {
  if (target_) target_->setText(text);
}

void ProgressForwarder::setProgress(const ProgressState& state) {
  if (target_) target_->setProgress(state);
}

bool ProgressForwarder::isCanceled() { return target_ ? target_->isCanceled() : false; }
