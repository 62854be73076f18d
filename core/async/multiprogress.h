#pragma once
// Progress of a job made of several steps, shown in one progress window.
//
// Each step gets a notifier of its own (nextStep) whose fraction 0..1 covers
// only that step; the window shows "Step n of m" and its overall bar moves by
// the step's share. Every step weighs 1.
//
//   auto progress = makeObject<MultiProgress>(window);
//   progress->setStepCount(tasks);
//   for each task:
//     ObjectReference<IProgressNotify> step = progress->nextStep();  // may be null
//     ... step->setProgress({0.5, 0}) ...

#include "core/async/iprogressnotify.h"
#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "core/text/string.h"

class MultiProgress : public Unknown {
 public:
  /// parent: the window's notifier, retained (may be null: then nothing is
  /// shown and nextStep answers null). One step, none begun.
  explicit MultiProgress(IProgressNotify* parent);
  MultiProgress(const MultiProgress&) = delete;
  MultiProgress& operator=(const MultiProgress&) = delete;

  /// The number of steps; values below 1 count as 1.
  void setStepCount(int32_t count) { stepCount_ = count < 1 ? 1 : count; }
  int32_t getStepCount() const { return stepCount_; }
  /// The index of the step in progress (0 for the first), -1 before the first.
  int32_t getCurrentStep() const { return currentStep_; }

  /// Begins the next step and answers the notifier through which it reports,
  /// or null without a parent, when the window has no
  /// detail notifier, or when memory runs out. A step beyond the step count
  /// raises the count. With a single step the window's own notifier is
  /// answered and no step text is shown; otherwise the window shows "Step n
  /// of m" and the overall progress of the steps finished.
  [[nodiscard]] ObjectReference<IProgressNotify> nextStep();

  /// Moves the overall progress to the finished steps plus this share of the
  /// current one (an indeterminate state: the finished steps only; with a
  /// single step the state is passed on as it is). The overall fraction
  /// never leaves 0..1, also when steps are added beyond the count that
  /// was known when the first step began.
  void updateStepProgress(const ProgressState& state);

  /// The step text, "Step %(1) of %(2)" translated.
  const String& getFormat() const { return format_; }

 private:
  String format_;
  ObjectReference<IProgressNotify> parent_;
  int32_t stepCount_ = 1;
  int32_t currentStep_ = -1;
  double divisor_ = 0;        ///< total weight of all steps
  double currentWeight_ = 0;  ///< weight of the step in progress
  double completed_ = 0;      ///< summed weight of the finished steps

  void showOverall(double done);
};
