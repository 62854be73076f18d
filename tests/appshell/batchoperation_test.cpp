/*
 * Drives a real batch operation with scripted tasks and checks the outcome from three sides: the
 * states and results it leaves, the calls the tasks received, and the journal of the progress
 * window. Each test adds tasks whose kind decides how they answer, then runs the batch without a
 * progress object. The log, the journal and the answer script are shared by the whole process, so
 * they are emptied before each test. Tasks report errors to the global error handler, and the
 * tests read back the text the batch stored with the task.
 */
#include "appshell/batch/batchoperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/utf8.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/systemlibrary.h"

namespace {

// Entries read "<name> <call>" in the order the calls came, so comparing the whole vector also
// checks the order.
std::vector<std::string> gLog;

// A task that does what it is told and logs what the batch asks of it.
class TestTask : public BatchOperation::Task {
 public:
  // kRefusesPrepare stops before execute, kFails passes prepare and fails in execute. kPending
  // hands out an operation that stays started until cancel is called.
  enum Kind { kSucceeds, kFails, kRefusesPrepare, kPending };
  TestTask(const char* name, Kind kind) : name_(name), kind_(kind) {}

  String getDescription() const override { return String(name_.c_str()); }
  bool prepare() override {
    gLog.push_back(name_ + " prepare");
    if (kind_ != kRefusesPrepare) return true;
    GetErrorHandler()->reportError((name_ + ": not ready").c_str());
    return false;
  }
  bool execute(IProgressNotify*) override {
    gLog.push_back(name_ + " execute");
    if (kind_ != kFails) return true;
    GetErrorHandler()->reportError((name_ + ": broken").c_str());
    // A second report shows which of several errors the batch keeps for a task: for "b" it is the
    // first, "b: broken".
    GetErrorHandler()->reportError((name_ + ": and more").c_str());
    return false;
  }
  ObjectReference<IAsyncOperation> run(IProgressNotify* progress) override {
    // The other kinds take the base run without logging it, so a "run" entry comes from a pending
    // task alone.
    if (kind_ != kPending) return Task::run(progress);
    gLog.push_back(name_ + " run");
    // Kept in a member so that cancel can later change the state of the very operation that run
    // handed out.
    pending_ = makeObject<AsyncOperation>();
    pending_->setState(IAsyncOperation::kStarted);
    return pending_;
  }
  void cancel() override {
    gLog.push_back(name_ + " cancel");
    // Before a pending run there is no operation to change, and cancel just logs.
    if (pending_) pending_->setState(IAsyncOperation::kCancelled);
  }
  void onBatchFinished() override { gLog.push_back(name_ + " finished"); }
  void onBatchCanceled() override { gLog.push_back(name_ + " canceled"); }

  void setKind(Kind kind) { kind_ = kind; }

 private:
  std::string name_;
  Kind kind_;
  ObjectReference<AsyncOperation> pending_;
};

class BatchOperationTest : public ::testing::Test {
 protected:
  // The cancel test also calls this by hand for each round of its loop, so it has to replace the
  // batch as well as empty the shared logs.
  void SetUp() override {
    gLog.clear();
    AnswerScript::instance().clear();
    ProgressWindow::clearJournal();
    batch = makeObject<BatchOperation>();
  }
  // The local reference ends with this method. The returned pointer stays valid because the batch
  // holds the task it accepted.
  TestTask* add(const char* name, TestTask::Kind kind) {
    auto task = makeObject<TestTask>(name, kind);
    EXPECT_TRUE(batch->addTask(task.get()));
    return task.get();
  }
  // True for exactly one match: a call made twice gives false, just as a call never made does.
  static bool logged(const std::string& entry) { return std::count(gLog.begin(), gLog.end(), entry) == 1; }
  static int journalCount(const std::string& entry) {
    const auto& j = ProgressWindow::journal();
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
  }
  ObjectReference<BatchOperation> batch;
};

TEST_F(BatchOperationTest, OneTaskSucceedsInAWindowOfOneLevel) {
  TestTask* task = add("a", TestTask::kSucceeds);
  ObjectReference<AsyncOperation> done = batch->run(nullptr);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->getState(), IAsyncOperation::kCompleted);
  // The operation's result is the batch itself, so a caller that holds just the operation can
  // still reach the batch.
  EXPECT_EQ(unknownCast<BatchOperation>(done->getResult().asObject()), batch.get());
  EXPECT_EQ(batch->getResult(), 0);
  EXPECT_EQ(task->getState(), BatchOperation::Task::kSucceeded);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a prepare", "a execute", "a finished"}));
  EXPECT_EQ(journalCount("levels 1"), 2);  // at the start, and the reset at the end
  EXPECT_EQ(journalCount("levels 2"), 0);
  // No title was set, so the window gets the pattern with its placeholders; the step text has them
  // filled in as "File 1 of 1".
  EXPECT_EQ(journalCount("title File %(1) of %(2)"), 1);
  EXPECT_EQ(journalCount("step 1: File 1 of 1"), 1);
  EXPECT_EQ(journalCount("modal begin"), 1);
  EXPECT_EQ(journalCount("modal end"), 1);
  EXPECT_EQ(journalCount("close"), 1);
  EXPECT_FALSE(batch->isRunning());
}

TEST_F(BatchOperationTest, ASecondTaskThatFailsLetsTheThirdRunAndKeepsItsFirstError) {
  batch->setTitle(String("Updating"));
  TestTask* a = add("a", TestTask::kSucceeds);
  TestTask* b = add("b", TestTask::kFails);
  TestTask* c = add("c", TestTask::kSucceeds);
  ObjectReference<AsyncOperation> done = batch->run(nullptr);
  // One failed task fails the whole operation, even though the task after it succeeded.
  EXPECT_EQ(done->getState(), IAsyncOperation::kFailed);
  EXPECT_EQ(batch->getResult(), BatchOperation::kFailed);
  EXPECT_EQ(a->getState(), BatchOperation::Task::kSucceeded);
  EXPECT_EQ(b->getState(), BatchOperation::Task::kFailed);
  EXPECT_EQ(c->getState(), BatchOperation::Task::kSucceeded);
  EXPECT_EQ(std::string(toUtf8(b->getErrorText())), "b: broken");
  EXPECT_TRUE(a->getErrorText().isEmpty());
  EXPECT_TRUE(logged("c execute"));
  EXPECT_TRUE(logged("b finished"));
  // Three tasks with their own progress: two levels, one step each.
  EXPECT_EQ(journalCount("levels 2"), 1);
  EXPECT_EQ(journalCount("title Updating"), 1);
  // Level 0 counts the tasks from one and level 1 shows the description of the running task, so
  // the second of three gives "Step 2 of 3" and "b".
  EXPECT_EQ(journalCount("text 0: Step 2 of 3"), 1);
  EXPECT_EQ(journalCount("text 1: b"), 1);
  // Begin and end stay paired for the failed task too: three tasks, three of each.
  EXPECT_EQ(journalCount("begin 1"), 3);
  EXPECT_EQ(journalCount("end 1"), 3);
}

TEST_F(BatchOperationTest, SkippedAndUnpreparedTasksBeginNoStepAndCloseOnlyTheirOwnErrorContext) {
  TestTask* skipped = add("s", TestTask::kSucceeds);
  skipped->setState(BatchOperation::Task::kSkip);
  TestTask* unprepared = add("p", TestTask::kRefusesPrepare);
  TestTask* a = add("a", TestTask::kSucceeds);
  // Error contexts nest. The batch must close just the ones it opened, also where it leaves a task
  // early.
  int32_t callers = GetErrorHandler()->beginContext();  // whoever runs the batch
  ObjectReference<AsyncOperation> done = batch->run(nullptr);

  EXPECT_EQ(skipped->getState(), BatchOperation::Task::kSkip);
  EXPECT_FALSE(logged("s prepare"));
  EXPECT_FALSE(logged("s execute"));
  EXPECT_EQ(unprepared->getState(), BatchOperation::Task::kFailed);
  EXPECT_EQ(std::string(toUtf8(unprepared->getErrorText())), "p: not ready");
  EXPECT_FALSE(logged("p execute"));
  EXPECT_EQ(a->getState(), BatchOperation::Task::kSucceeded);
  EXPECT_EQ(done->getState(), IAsyncOperation::kFailed);
  // Only the task that ran had a step: one begun, one ended.
  EXPECT_EQ(journalCount("begin 1"), 1);
  EXPECT_EQ(journalCount("end 1"), 1);
  // The caller's context is still open and still the one that collects.
  GetErrorHandler()->reportError("after");
  std::vector<std::string> texts;
  // One error, not two: "p: not ready" went to the task's own context. Had the batch closed one
  // context too many, "after" would not be collected here.
  EXPECT_EQ(GetErrorHandler()->endContext(callers, &texts), 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"after"}));
}

TEST_F(BatchOperationTest, CancelDuringTheFirstOfTwoTasksStopsTheBatch) {
  // The user's cancel button and a cancel of the batch's operation.
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "button" : "operation");
    SetUp();
    add("one", TestTask::kPending);
    TestTask* two = add("two", TestTask::kSucceeds);
    // The answer is queued before the run, but the operation is still started when run returns;
    // the click takes effect in the pump below.
    if (byButton) AnswerScript::instance().push("progressCancel", 1);
    ObjectReference<AsyncOperation> done = batch->run(nullptr);
    EXPECT_EQ(done->getState(), IAsyncOperation::kStarted);
    EXPECT_TRUE(logged("one run"));
    if (byButton)
      SignalHandler::instance().pump();  // the click arrives through the run loop
    else
      done->cancel();
    EXPECT_TRUE(logged("one cancel"));
    EXPECT_FALSE(logged("two prepare"));
    // A task whose turn never came counts as not run rather than failed, yet it still gets its
    // canceled call.
    EXPECT_EQ(two->getState(), BatchOperation::Task::kNotRun);
    EXPECT_EQ(done->getState(), IAsyncOperation::kCancelled);
    EXPECT_EQ(batch->getResult(), BatchOperation::kAborted);
    EXPECT_TRUE(logged("one canceled"));
    EXPECT_TRUE(logged("two canceled"));
    EXPECT_FALSE(batch->isRunning());
  }
}

TEST_F(BatchOperationTest, AnEmptyBatchCompletesAtOnce) {
  ObjectReference<AsyncOperation> done = batch->run(nullptr);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->getState(), IAsyncOperation::kCompleted);
  EXPECT_EQ(batch->getResult(), 0);
  EXPECT_EQ(journalCount("modal begin"), 0);
  EXPECT_FALSE(batch->isRunning());
}

TEST_F(BatchOperationTest, ARunAfterAFailureStartsFromAClearResult) {
  TestTask* task = add("a", TestTask::kFails);
  EXPECT_EQ(batch->run(nullptr)->getState(), IAsyncOperation::kFailed);
  EXPECT_EQ(batch->getResult(), BatchOperation::kFailed);
  // The same task in the same batch: a failure left over from the first run in either of them
  // would show in the checks below.
  task->setKind(TestTask::kSucceeds);
  ObjectReference<AsyncOperation> again = batch->run(nullptr);
  EXPECT_EQ(again->getState(), IAsyncOperation::kCompleted);
  EXPECT_EQ(batch->getResult(), 0);
  EXPECT_EQ(task->getState(), BatchOperation::Task::kSucceeded);
}

}  // namespace
