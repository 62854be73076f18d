/*
 * Turns the fractions of single steps into one overall fraction for the parent notifier. nextStep
 * books the weight of the step just finished and hands out a StepProgress, whose reports come back
 * through updateStepProgress. Both paths end in showOverall, which divides the weight done by the
 * total.
 */
#include "core/async/multiprogress.h"

#include <cmath>
#include <new>

#include "core/async/stepprogress.h"
#include "core/object/translatedstring.h"
#include "core/values/variant.h"

namespace {

const char* const kScope = "MultiProgress";
const TranslatedString kStepText(kScope, "Step %(1) of %(2)");

double clampFraction(double x) {
  if (!(x > 0)) return 0;  // NaN too
  return x > 1 ? 1 : x;
}

}  // namespace

MultiProgress::MultiProgress(IProgressNotify* parent) : format_(kStepText.getText()), parent_(parent) {}

ObjectReference<IProgressNotify> MultiProgress::nextStep() {
  if (!parent_) return nullptr;
  // The total is taken when the first step begins. A later setStepCount changes the "of m" text
  // but not this divisor, which then grows only when a step passes it.
  if (divisor_ <= 0) divisor_ = stepCount_;

  currentStep_++;
  int32_t n = currentStep_ + 1;
  if (n > stepCount_) stepCount_ = n;
  // A step beyond the total known so far widens the total, so the overall
  // fraction stays within 0..1.
  if (n > divisor_) divisor_ = n;

  // currentWeight_ is 0 before the first step, so that step adds nothing. The third step of four
  // begins with completed_ at 2, shown as 2 / 4 = 0.5.
  completed_ += currentWeight_;
  currentWeight_ = 1.0;

  // The caller reports straight to the parent here, so updateStepProgress is not involved.
  if (stepCount_ <= 1) return parent_;

  String text;
  Variant args[2] = {Variant(n), Variant(stepCount_)};
  text.appendFormat(format_, args, 2);
  parent_->setText(text);
  showOverall(completed_);

  // getDetailProgress() hands over a new reference, so it is adopted and not retained again.
  auto detail = adoptReference(parent_->getDetailProgress());
  if (!detail) return nullptr;
  return adoptReference<IProgressNotify>(new (std::nothrow) StepProgress(detail.get(), this));
}

void MultiProgress::updateStepProgress(const ProgressState& state) {
  if (!parent_) return;
  double done;
  if (state.flags & ProgressState::kIndeterminate) {
    if (stepCount_ == 1) {
      parent_->setProgress(state);
      return;
    }
    done = completed_;
  } else {
    // Half of the third step of four gives 1 * 0.5 + 2 = 2.5, shown as 0.625.
    done = currentWeight_ * clampFraction(state.value) + completed_;
  }
  showOverall(done);
}

void MultiProgress::showOverall(double done) {
  ProgressState overall;
  overall.value = divisor_ > 0 ? clampFraction(done / divisor_) : 0;
  overall.flags = 0;
  parent_->setProgress(overall);
}
