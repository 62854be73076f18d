/*
 * Runs a MultiProgress against recording windows and checks how the progress of several steps is
 * merged into one overall bar. The fixture links two Window objects, an overall one and its detail
 * display. A test sets the step count, takes a notifier from nextStep() and reports through it. It
 * then compares what reached the overall window with what reached the detail window. Starting a
 * step already writes to the overall window, so the last recorded entry is the one that counts
 * after a report.
 */
#include "core/async/multiprogress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/async/progressforwarder.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/text/utf8.h"

namespace {

// A progress window that records what it is told.
class Window : public Unknown, public IProgressNotify {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    // Answers to kTargetInterface besides the interface's own id, so a query that a step passes on
    // ends at this window. The forwarding test at the end relies on it.
    return provideInterface<IProgressNotify>(this, iid, out, ProgressForwarder::kTargetInterface)
               ? kResultOk
               : Unknown::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Unknown)

  void setTitle(const String& t) override { log.push_back("title " + toUtf8(t)); }
  void setCancelEnabled(bool) override { log.push_back("cancel"); }
  void beginProgress() override { log.push_back("begin"); }
  void endProgress() override { log.push_back("end"); }
  // Adds a reference for the caller to release, because the raw field below owns none.
  IProgressNotify* getDetailProgress() override { return retainOf(static_cast<IProgressNotify*>(detail)); }
  void setText(const String& t) override { texts.push_back(toUtf8(t)); }
  void setProgress(const ProgressState& s) override {
    values.push_back(s.value);
    flags.push_back(s.flags);
  }
  bool isCanceled() override { return canceled; }

  // Borrowed: the fixture's own reference keeps the detail window alive. Null stands for a window
  // without a detail display.
  Window* detail = nullptr;
  bool canceled = false;
  std::vector<std::string> log, texts;
  std::vector<double> values;
  std::vector<int> flags;
};

struct Fixture : ::testing::Test {
  ObjectReference<Window> window = makeObject<Window>();
  ObjectReference<Window> detail = makeObject<Window>();
  Fixture() { window->detail = detail.get(); }
};

using MultiProgressTest = Fixture;

TEST_F(MultiProgressTest, ThreeStepsShowTheirNumberAndTheFinishedShare) {
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(3);
  for (int i = 0; i < 3; i++) {
    ObjectReference<IProgressNotify> step = progress->nextStep();
    ASSERT_NE(step, nullptr);
    // With several steps the window itself must not be handed out, or a step's 0..1 would be drawn
    // over the whole bar instead of its share.
    EXPECT_NE(step, window);
  }
  EXPECT_EQ(window->texts, (std::vector<std::string>{"Step 1 of 3", "Step 2 of 3", "Step 3 of 3"}));
  ASSERT_EQ(window->values.size(), 3u);
  // nextStep() itself writes the finished share, i / 3 for step i counted from 0. The last value
  // is 2/3 and not 1 because nothing here reports the third step as done.
  EXPECT_DOUBLE_EQ(window->values[0], 0.0);
  EXPECT_DOUBLE_EQ(window->values[1], 1.0 / 3);
  EXPECT_DOUBLE_EQ(window->values[2], 2.0 / 3);
}

TEST_F(MultiProgressTest, AStepReportsToTheDetailAndMovesTheOverallBar) {
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(5);
  (void)progress->nextStep();
  (void)progress->nextStep();
  // Asking for the next step counts the earlier ones as finished, though they reported nothing.
  // The third step therefore covers 2/5 to 3/5 of the bar.
  ObjectReference<IProgressNotify> third = progress->nextStep();
  progress.reset();  // the step keeps its owner alive
  third->setProgress(ProgressState{0.5, 0});
  EXPECT_DOUBLE_EQ(detail->values.back(), 0.5);
  EXPECT_DOUBLE_EQ(window->values.back(), 0.5);  // 2.5 of 5

  // Values outside 0..1 do not push the bar out of the step's share.
  third->setProgress(ProgressState{7.0, 0});
  // 7.0 counts as 1, giving (2 + 1) / 5 = 0.6; the -1.0 below counts as 0, giving 2 / 5 = 0.4.
  EXPECT_DOUBLE_EQ(window->values.back(), 0.6);
  third->setProgress(ProgressState{-1.0, 0});
  EXPECT_DOUBLE_EQ(window->values.back(), 0.4);
}

TEST_F(MultiProgressTest, IndeterminateStepShowsTheFinishedPartOnly) {
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(4);
  (void)progress->nextStep();
  ObjectReference<IProgressNotify> second = progress->nextStep();
  second->setProgress(ProgressState{-1.0, ProgressState::kIndeterminate});
  // One of four steps is finished, so 1 / 4; the -1.0 that comes with the indeterminate flag must
  // not enter the sum.
  EXPECT_DOUBLE_EQ(window->values.back(), 0.25);
  // The flag stops at the detail window, since the overall bar still has a known position.
  EXPECT_EQ(window->flags.back(), 0);
  EXPECT_EQ(detail->flags.back(), ProgressState::kIndeterminate);
}

TEST_F(MultiProgressTest, ASingleStepReportsStraightToTheWindow) {
  auto progress = makeObject<MultiProgress>(window.get());
  ObjectReference<IProgressNotify> first = progress->nextStep();
  // Without setStepCount() there is nothing to divide, so the window serves as the notifier and no
  // step text is written.
  EXPECT_EQ(first, window);
  EXPECT_TRUE(window->texts.empty());
  first.reset();
  progress->updateStepProgress(ProgressState{-1.0, ProgressState::kIndeterminate});
  // Here the flag does reach the window, unlike with several steps, because the lone step is the
  // whole bar.
  EXPECT_EQ(window->flags.back(), ProgressState::kIndeterminate);

  // A second step raises the count.
  ObjectReference<IProgressNotify> second = progress->nextStep();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(window->texts.back(), "Step 2 of 2");
  EXPECT_EQ(progress->getStepCount(), 2);
}

TEST_F(MultiProgressTest, StepsBeyondTheCountKeepTheBarWithinRange) {
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(2);
  for (int i = 0; i < 5; i++) {
    ObjectReference<IProgressNotify> step = progress->nextStep();
    ASSERT_NE(step, nullptr);
    step->setProgress(ProgressState{1.0, 0});
  }
  EXPECT_EQ(window->texts.back(), "Step 5 of 5");
  for (double v : window->values) {
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
  // The count grows with the steps, so the last one ends at (4 + 1) / 5; dividing by the original
  // 2 would give 2.5.
  EXPECT_DOUBLE_EQ(window->values.back(), 1.0);
}

TEST_F(MultiProgressTest, WithoutDetailNotifierTheTextIsShownButNoStepNotifier) {
  window->detail = nullptr;
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(3);
  // There is no window to forward to, so callers must accept null here. The step is still counted
  // and announced.
  EXPECT_EQ(progress->nextStep(), nullptr);
  EXPECT_EQ(window->texts.back(), "Step 1 of 3");
  EXPECT_DOUBLE_EQ(window->values.back(), 0.0);
}

TEST(MultiProgress, WithoutParentNothingHappens) {
  auto progress = makeObject<MultiProgress>(nullptr);
  progress->setStepCount(3);
  EXPECT_EQ(progress->nextStep(), nullptr);
  // Without a parent nextStep() does not advance, so the index keeps its value from before the
  // first step.
  EXPECT_EQ(progress->getCurrentStep(), -1);
  progress->updateStepProgress(ProgressState{0.5, 0});
}

TEST_F(MultiProgressTest, StepNotifiersForwardAllButTheWindowSettings) {
  auto progress = makeObject<MultiProgress>(window.get());
  progress->setStepCount(2);
  ObjectReference<IProgressNotify> step = progress->nextStep();
  step->setTitle(String("t"));
  step->setCancelEnabled(true);
  step->beginProgress();
  step->setText(String("copying"));
  step->endProgress();
  detail->canceled = true;
  // The flag was set after the step was created, so the step has to ask the detail window at the
  // time of the call.
  EXPECT_TRUE(step->isCanceled());
  EXPECT_EQ(step->getDetailProgress(), nullptr);
  // The title and the cancel setting are missing because the step swallows them; they belong to
  // the window as a whole.
  EXPECT_EQ(detail->log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(detail->texts, (std::vector<std::string>{"copying"}));

  void* out = nullptr;
  ASSERT_EQ(step->queryInterface(ProgressForwarder::kTargetInterface, &out), kResultOk);
  // Window has more than one base, so its address must be converted to the interface before it is
  // compared with a void pointer.
  EXPECT_EQ(out, static_cast<IProgressNotify*>(detail.get()));
  static_cast<IProgressNotify*>(out)->release();
  ASSERT_EQ(step->queryInterface(IProgressNotify::iid, &out), kResultOk);
  EXPECT_EQ(out, step.get());
  static_cast<IProgressNotify*>(out)->release();
}

}  // namespace
