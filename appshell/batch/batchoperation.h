#pragma once
// A list of tasks run one after the other while the GUI library shows a
// progress window: the user may cancel, the first error of each failed task
// is kept with it, and the whole run is reported as an asynchronous
// operation. A task's own work may finish later; the batch goes on from its
// completion. GUI thread only.
//
//   auto batch = makeObject<BatchOperation>();
//   (void)batch->addTask(makeObject<MyTask>());
//   ObjectReference<AsyncOperation> done = batch->run(ownerWindow);
//   // done: state 2 (all succeeded), 3 (a task failed) or 4 (canceled);
//   // its result is the batch, whose getResult() tells 0, kFailed or kAborted.
//
// Ownership: the tasks (one reference each). While it runs the batch keeps
// itself, its progress window, its operation and the current task's
// operation alive, and lets them go when it finishes.

#include <cstdint>
#include <vector>

#include "core/async/asyncoperation.h"
#include "core/async/iprogressnotify.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "persistence/urls/url.h"

class IProgressWindow;
class MultiProgress;
class ProgressWindowNotify;

class BatchOperation : public Object, public IAsyncCompletionHandler {
  DECLARE_CLASS_ABSTRACT(BatchOperation, Object)
 public:
  /// getResult codes.
  static constexpr int32_t kFailed = static_cast<int32_t>(0x80004005u);   ///< a task failed
  static constexpr int32_t kAborted = static_cast<int32_t>(0x80004004u);  ///< the batch was canceled

  /// One piece of work of a batch. Subclasses override what they do; the
  /// base does nothing and fails (execute answers false).
  class Task : public Object {
    DECLARE_CLASS(Task, Object)
   public:
    enum State : int32_t { kNotRun = 0, kSucceeded = 1, kFailed = 2, kSkip = 3 };

    Task() = default;
    Task(const Task& other) = default;

    /// The text of the task's progress step; empty by default.
    virtual String getDescription() const { return String(); }
    /// Gets ready to run; a task that answers false counts as failed and is
    /// not run. True by default.
    virtual bool prepare() { return true; }
    /// The work done at once, reporting to progress (lent; may be null).
    /// False (failed) by default.
    virtual bool execute(IProgressNotify* progress);
    /// Starts the work and answers its operation: by default a completed
    /// one, succeeded (2) when execute answered true, else failed (3).
    /// Subclasses answer a running operation and complete it later; null
    /// counts as failed.
    [[nodiscard]] virtual ObjectReference<IAsyncOperation> run(IProgressNotify* progress);
    /// The user canceled while this task ran; nothing by default.
    virtual void cancel() {}
    /// Called on every task after a batch that was not canceled / after a
    /// canceled batch; nothing by default.
    virtual void onBatchFinished() {}
    virtual void onBatchCanceled() {}

    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    const String& getErrorText() const { return errorText_; }
    void setErrorText(const String& text) { errorText_ = text; }
    /// Whether the window shows the task's own progress as a second level
    /// (true by default).
    bool hasSubProgress() const { return subProgress_; }
    void setSubProgress(bool state) { subProgress_ = state; }
    const Url& getSource() const { return source_; }
    void setSource(const Url& url) { source_ = url; }
    const Url& getDestination() const { return destination_; }
    void setDestination(const Url& url) { destination_ = url; }

   private:
    Url source_;
    Url destination_;
    int32_t state_ = kNotRun;
    String errorText_;
    bool subProgress_ = true;
  };

  /// Empty title, no tasks, cancelable, not modal, result 0.
  BatchOperation();
  ~BatchOperation() override;

  /// IAsyncCompletionHandler (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Appends task (retained); false for null or while the batch runs.
  [[nodiscard]] bool addTask(Task* task);
  int32_t countTasks() const { return static_cast<int32_t>(tasks_.size()); }
  /// The task at index (lent), or null.
  Task* getTask(int32_t index) const;

  /// The window's title; empty shows "File %(1) of %(2)" (the step and the
  /// number of tasks).
  const String& getTitle() const { return title_; }
  void setTitle(const String& title) { title_ = title; }
  bool isCancelable() const { return cancelable_; }
  void setCancelable(bool state) { cancelable_ = state; }
  /// A modal window blocks the rest of the program while the batch runs.
  bool isModal() const { return modal_; }
  void setModal(bool state) { modal_ = state; }
  /// 0 when the last run succeeded, kFailed or kAborted.
  int32_t getResult() const { return result_; }
  bool isRunning() const { return operation_ != nullptr; }

  /// Runs the tasks in order (tasks in state kSkip are passed over) with a
  /// progress window belonging to owner (lent; may be null). Answers the
  /// batch's operation: running while a task's work is pending, then
  /// completed (2) with result 0, canceled (4) with kAborted, or failed (3)
  /// with kFailed; its result is the batch. A batch without tasks completes
  /// at once. A failed task does not stop the batch; a cancel (the window's
  /// button or a cancel of the operation) stops it before the next task.
  /// The result goes back to 0 when a run begins; task states stay as the
  /// last run left them until the task runs again. Null while the batch
  /// runs already.
  [[nodiscard]] ObjectReference<AsyncOperation> run(IUnknown* owner);

  /// The current task's operation finished.
  void onCompletion(IAsyncOperation& operation) override;
  /// "cancelButtonHit" from the progress window cancels the current task.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  class RunOperation;

  void begin();
  /// Starts tasks until one is pending or none is left (then finish).
  void runTasks();
  /// Ends the current task: its step (when it began one), its state, the
  /// batch's result, its error text from its error context.
  void endTask(bool succeeded, bool stepBegun);
  void finish();
  /// The user or the caller canceled: the current task hears it.
  void cancelCurrentTask();

  String title_;
  std::vector<ObjectReference<Task>> tasks_;
  bool cancelable_ = true;
  bool modal_ = false;
  int32_t result_ = 0;

  // --- the run context (while running) ---
  ObjectReference<BatchOperation> self_;
  ObjectReference<RunOperation> operation_;
  ObjectReference<IProgressWindow> window_;
  ObjectReference<ProgressWindowNotify> windowNotify_;
  ObjectReference<MultiProgress> progress_;
  ObjectReference<IProgressNotify> step_;
  ObjectReference<Task> current_;
  ObjectReference<IAsyncOperation> taskOperation_;
  size_t nextTask_ = 0;
  int32_t batchContext_ = 0;  // error contexts (ids of the error handler)
  int32_t taskContext_ = 0;
  bool begun_ = false;
  bool inTaskRun_ = false;  // a completion now comes from the task's run
  bool taskDone_ = false;
  bool taskSucceeded_ = false;
};
