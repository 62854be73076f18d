/*
 * Runs a list of tasks one after another, with an optional progress window, and reports the whole
 * as one asynchronous operation. run sets up the window, error context and operation, begin starts
 * the display, and runTasks works through the list. A task that finishes later returns control
 * through onCompletion, which closes it with endTask and re-enters runTasks. finish settles the
 * outcome and takes everything down; until then the batch holds a reference to itself.
 */
#include "appshell/batch/batchoperation.h"

#include <string>

#include "appshell/batch/progresswindownotify.h"
#include "appshell/views/guiobject.h"
#include "core/async/multiprogress.h"
#include "core/object/translatedstring.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/services/iprogresswindow.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS_ABSTRACT(BatchOperation, Object, "BatchOperation");
DEFINE_CLASS(BatchOperation::Task, Object, "BatchOperation::Task");

namespace {

const TranslatedString kFileTitle("FileOperations", "File %(1) of %(2)");

}  // namespace

// The batch's own operation: a cancel from its holder reaches the batch.
class BatchOperation::RunOperation : public AsyncOperation {
 public:
  explicit RunOperation(BatchOperation* batch) : batch_(batch) {}

  /// A running batch completes as canceled with itself as the result (so
  /// the completion handler sees it), then its current task is canceled.
  void cancel() override {
    // Once finish has detached the operation, a late cancel from its holder ends here without
    // touching the batch.
    if (isFinal() || !batch_) return;
    // The task may finish the batch at once, which lets go of both.
    ObjectReference<RunOperation> keep(this);
    ObjectReference<BatchOperation> batch(batch_);
    batch->result_ = kAborted;
    setResult(Variant().setObject(static_cast<IObject*>(batch.get())));
    AsyncOperation::cancel();
    batch->cancelCurrentTask();
  }
  void detach() { batch_ = nullptr; }

 private:
  BatchOperation* batch_;  // lent: the batch outlives its run
};

// --- Task ------------------------------------------------------------------------------

bool BatchOperation::Task::execute(IProgressNotify*) { return false; }

ObjectReference<IAsyncOperation> BatchOperation::Task::run(IProgressNotify* progress) {
  // Tasks that only override execute run synchronously: the operation returned is already final,
  // and its state carries execute's answer.
  bool ok = execute(progress);
  ObjectReference<AsyncOperation> done = AsyncOperation::createCompleted(Variant());
  if (!ok) done->setState(IAsyncOperation::kFailed);
  return done;
}

// --- BatchOperation ----------------------------------------------------------------------

BatchOperation::BatchOperation() = default;

BatchOperation::~BatchOperation() = default;

tresult BatchOperation::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IAsyncCompletionHandler>(this, iid, out)) return kResultOk;
  return Object::queryInterface(iid, out);
}

bool BatchOperation::addTask(Task* task) {
  // Refused during a run because begin takes the step count and window total only once.
  if (!task || isRunning()) return false;
  tasks_.emplace_back(task);
  return true;
}

BatchOperation::Task* BatchOperation::getTask(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < tasks_.size() ? tasks_[static_cast<size_t>(index)].get() : nullptr;
}

ObjectReference<AsyncOperation> BatchOperation::run(IUnknown* owner) {
  if (isRunning()) return nullptr;
  result_ = 0;
  window_ = createGuiObject<IProgressWindow>(modal_ ? IProgressWindow::kModalClassId : IProgressWindow::kClassId);
  if (window_) {
    window_->setOwner(owner);
    windowNotify_ = makeObject<ProgressWindowNotify>(window_.get(), 0);
    addObserverOf(window_.get(), asObserver());
  }
  // Without a window the tasks still run; nothing shows them.
  batchContext_ = GetErrorHandler()->beginContext();
  progress_ = makeObject<MultiProgress>(windowNotify_.get());
  operation_ = makeObject<RunOperation>(this);
  // Keeps the batch alive while tasks are pending, even if the caller drops it; finish lets go.
  self_.assign(this);
  nextTask_ = 0;
  // Taken before begin, which may finish the batch at once and empty operation_.
  ObjectReference<AsyncOperation> answer(operation_);
  begin();
  return answer;
}

void BatchOperation::begin() {
  if (tasks_.empty()) {
    // begun_ is still false here, so finish skips ending a progress display that was never
    // started.
    finish();  // nothing to do: completed at once
    return;
  }
  bool anySub = false;
  for (const ObjectReference<Task>& task : tasks_) anySub = anySub || task->hasSubProgress();
  int32_t total = static_cast<int32_t>(tasks_.size());
  progress_->setStepCount(total);
  if (window_) {
    // A second level appears only if there are several tasks and at least one has sub-progress:
    // three tasks with one such give 2, a single task gives 1.
    window_->setLevels(total > 1 && anySub ? 2 : 1);
    if (!cancelable_) window_->setCancelEnabled(false);
    window_->setTotal(total);
    window_->setTitle(title_.isEmpty() ? kFileTitle.getText().data() : title_.data());
    window_->beginModal();
    windowNotify_->beginProgress();
  }
  begun_ = true;
  operation_->setState(IAsyncOperation::kStarted);
  runTasks();
}

void BatchOperation::runTasks() {
  while (true) {
    Task* task = nullptr;
    // nextTask_ is a member so that the walk resumes where it stopped after an asynchronous task.
    // Skipped tasks get no step, though begin counted them in the total.
    while (!task && nextTask_ < tasks_.size()) {
      Task* candidate = tasks_[nextTask_++].get();
      if (candidate->getState() != Task::kSkip) task = candidate;
    }
    int32_t state = operation_->getState();
    // A failed task does not stop the batch; running out of tasks, a final operation state or a
    // cancel in the window does.
    if (!task || state == IAsyncOperation::kCancelled || state == IAsyncOperation::kFailed ||
        (window_ && window_->isCanceled())) {
      // finish may drop the last reference to the batch, so no member may be used after it.
      finish();
      return;
    }
    current_.assign(task);
    taskContext_ = GetErrorHandler()->beginContext();
    if (!task->prepare()) {
      endTask(false, false);  // it never began a step
      continue;
    }
    if (window_) window_->nextStep();
    step_ = progress_->nextStep();
    if (step_) {
      step_->beginProgress();
      step_->setText(task->getDescription());
    }
    taskDone_ = false;
    // While this is set, onCompletion only records the outcome and the loop carries on. Without
    // it, each task that completes at once would nest another runTasks call.
    inTaskRun_ = true;
    ObjectReference<IAsyncOperation> work = task->run(step_.get());
    if (!work) {
      inTaskRun_ = false;
      endTask(false, true);
      continue;
    }
    if (step_) step_->setProgress({-1.0, ProgressState::kIndeterminate});
    // Only AsyncOperation takes a progress sink; for other implementations the task itself has to
    // report to the step it was given.
    if (auto* async = unknownCast<AsyncOperation>(work.get())) async->setProgressSink(step_.get());
    taskOperation_ = work;
    work->setCompletionHandler(this);  // a finished operation calls at once
    inTaskRun_ = false;
    if (!taskDone_) return;  // onCompletion goes on
    endTask(taskSucceeded_, true);
  }
}

void BatchOperation::onCompletion(IAsyncOperation& operation) {
  // Ignores operations other than the current task's, and a second report from the same one.
  if (!taskOperation_ || taskOperation_.get() != &operation || taskDone_) return;
  taskDone_ = true;
  taskSucceeded_ = operation.getState() == IAsyncOperation::kCompleted;
  if (inTaskRun_) return;  // runTasks goes on
  // Keep the batch for the rest of its run, whatever the completion drops.
  ObjectReference<BatchOperation> keep(this);
  endTask(taskSucceeded_, true);
  runTasks();
}

void BatchOperation::endTask(bool succeeded, bool stepBegun) {
  if (stepBegun && step_) step_->endProgress();
  step_ = nullptr;
  std::vector<std::string> errors;
  (void)GetErrorHandler()->endContext(taskContext_, &errors);  // opened for this task: closed once
  taskContext_ = 0;
  Task* task = current_.get();
  // A task whose prepare or run gave nothing to wait for also ends here as failed.
  task->setState(succeeded ? Task::kSucceeded : Task::kFailed);
  if (!succeeded) {
    result_ = kFailed;
    // A text the task set itself wins; otherwise the first error collected in its context is used.
    if (task->getErrorText().isEmpty() && !errors.empty())
      task->setErrorText(String(errors.front().c_str(), TextEncoding::UTF8));
  }
  if (taskOperation_) {
    // The handler is removed before the reference is dropped, so a late report from this operation
    // no longer reaches the batch.
    taskOperation_->setCompletionHandler(nullptr);
    taskOperation_ = nullptr;
  }
  current_ = nullptr;
}

void BatchOperation::cancelCurrentTask() {
  // The task may finish the batch at once, which lets go of it.
  ObjectReference<BatchOperation> keep(this);
  if (ObjectReference<Task> task = current_) task->cancel();
}

void BatchOperation::notify(ISubject* subject, IMessage& message) {
  // Compares ISubject references because the window's IProgressWindow pointer may have another
  // address. Only the current task is canceled here; runTasks sees the window's canceled state
  // once that task has ended.
  if (window_ && message.getID() == "cancelButtonHit" && queryReference<ISubject>(window_.get()).get() == subject) {
    cancelCurrentTask();
    return;
  }
  Object::notify(subject, message);
}

void BatchOperation::finish() {
  if (begun_ && window_) {
    windowNotify_->endProgress();
    window_->endModal();
  }
  begun_ = false;
  bool canceled = (window_ && window_->isCanceled()) || operation_->getState() == IAsyncOperation::kCancelled;
  // Replaces the kFailed that endTask records when the cancel makes the current task fail, so the
  // batch counts as canceled.
  if (canceled) result_ = kAborted;
  // Every task is told, including skipped ones and those never reached.
  for (const ObjectReference<Task>& task : tasks_) {
    if (canceled)
      task->onBatchCanceled();
    else
      task->onBatchFinished();
  }
  // Moved out and detached first, so that handlers called by the state change below find the batch
  // without an operation.
  ObjectReference<RunOperation> operation = std::move(operation_);
  operation->detach();
  operation->setResult(Variant().setObject(static_cast<IObject*>(this)));
  // result_ stays 0 only if no task failed and nothing was canceled. If the second of three tasks
  // fails, the third still runs, and the batch then ends as kFailed.
  operation->setState(result_ == 0 ? IAsyncOperation::kCompleted
                      : canceled   ? IAsyncOperation::kCancelled
                                   : IAsyncOperation::kFailed);
  if (window_) {
    // Stops observing before the window closes, so messages raised by closing no longer reach
    // notify.
    removeObserverOf(window_.get(), asObserver());
    window_->close();
    window_->setLevels(1);
    window_->setProgress(0, -1.0, true);
  }
  (void)GetErrorHandler()->endContext(batchContext_);
  batchContext_ = 0;
  step_ = nullptr;
  progress_ = nullptr;
  windowNotify_ = nullptr;
  window_ = nullptr;
  ObjectReference<BatchOperation> last = std::move(self_);  // may be the last reference: goes last
}
