/*
 * Carries one file request from preparation to its final state. prepare builds the request and its
 * streams and has to come first, since execute and run give up without an operation. Then either
 * execute turns the GUI loop until the operation ends, or run returns at once with a mirror
 * operation that onCompletion ends later. Both ways meet in finishTask, which settles the outcome
 * once and puts a retrieved file in place or drops it.
 */
#include "remote/files/filetransfertask.h"

#include "persistence/urls/url.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/files/filelibrary.h"
#include "platform/zelnet/zelnet.h"
#include "remote/files/filerequester.h"

DEFINE_CLASS(FileTransferTask, BatchOperation::Task, "FileTransferTask");

using namespace Korvalis::ZEL;

namespace {

FileLocation locationOf(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  return location;
}

}  // namespace

FileTransferTask::FileTransferTask(uint32_t operation, uint32_t linkId, const Url& source, const Url& destination,
                                   int32_t conversion)
    : code_(operation), linkId_(linkId), conversion_(conversion) {
  setSource(source);
  setDestination(destination);
}

FileTransferTask::FileTransferTask(const FileTransferTask& other)
    : BatchOperation::Task(other),
      IAsyncCompletionHandler(),
      code_(other.code_),
      linkId_(other.linkId_),
      conversion_(other.conversion_),
      files_(other.files_) {}

FileTransferTask::~FileTransferTask() {
  // An operation still running must not call back into a task that went.
  if (operation_) operation_->setCompletionHandler(nullptr);
}

tresult FileTransferTask::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAsyncCompletionHandler>(this, iid, out) ? kResultOk
                                                                   : BatchOperation::Task::queryInterface(iid, out);
}

bool FileTransferTask::isRetrieve() const { return code_ == kFileRetrieve || code_ == kFileRetrieveCompressed; }

String FileTransferTask::getDescription() const {
  if (code_ == kFileStore) {
    String name;
    getDestination().getName(name, true);
    return name;
  }
  return getSource().getPath();
}

bool FileTransferTask::prepare() {
  // A task can be prepared again. The old operation may live on through the reference it holds to
  // itself during a transfer, so its handler is cleared before it is let go; otherwise its end
  // would reach onCompletion and finish the new run.
  if (operation_) operation_->setCompletionHandler(nullptr);
  operation_.reset();
  mirror_.reset();
  localStream_.reset();
  received_.reset();
  retrieved_.reset();
  finished_ = false;
  FileRequester requester(linkId_, files_ ? files_ : ZELGetFileTransferManager());
  if (code_ == kFileDelete) {
    operation_ = requester.request(code_, getSource(), nullptr);
  } else if (code_ == kFileList) {
    received_ = makeObject<MemoryStreamObject>();
    operation_ = requester.request(code_, getSource(), received_.get());
  } else if (code_ == kFileRename) {
    String newName;
    getDestination().getName(newName, true);
    // A copy carries the request: the new name is its only parameter entry, and the task's own
    // source url stays as it was.
    Url request(getSource());
    request.getParameters().removeAll();
    (void)request.getParameters().setEntry(*newName.getText(), *String().getText());
    operation_ = requester.request(code_, request, nullptr);
  } else if (isRetrieve()) {
    // The file goes to a temporary file beside the destination as it
    // arrives, and replaces the destination only once it is whole; its
    // folder must be there to take it.
    FileLocation folder = locationOf(getDestination());
    // Despite its name, folder is the location of the destination file; parent, one level up, is
    // the folder that must exist. For /a/b.txt they are /a/b.txt and /a.
    Url parent(getDestination());
    (void)parent.ascend();
    if (!folder.isFile() || !GetFileSystem()->fileExists(locationOf(parent))) return false;
    retrieved_ = makeObject<FileReplacingStream>();
    if (!retrieved_->begin(folder)) {
      retrieved_.reset();
      return false;
    }
    operation_ = requester.download(retrieved_.get(), getSource(), code_ == kFileRetrieveCompressed, conversion_);
  } else if (code_ == kFileStore || code_ == kFileStoreCompressed) {
    localStream_ = adoptReference(GetFileSystem()->openStream(locationOf(getSource()), kOpenRead));
    if (!localStream_) return false;
    operation_ = requester.upload(localStream_.get(), getDestination(), code_ == kFileStoreCompressed, conversion_);
  }
  // Also null when code_ matched no branch, as in a task made by the class factory.
  return operation_ != nullptr;
}

bool FileTransferTask::execute(IProgressNotify* progress) {
  if (!operation_ || !progress) return false;
  // Events handled in the loop may release the last outside reference to the task.
  ObjectReference<FileTransferTask> keep(this);
  progress->setProgress({-1.0, ProgressState::kIndeterminate});
  operation_->setProgressSink(progress);
  while (operation_->getState() == IAsyncOperation::kStarted) {
    // Cancelling sets a final state before it returns, so the loop ends after this turn. Otherwise
    // the transfer advances only while the events below are processed.
    if (progress->isCanceled()) operation_->cancel();
    GetGUI()->processPendingEvents();
  }
  operation_->setProgressSink(nullptr);
  return finishTask() == IAsyncOperation::kCompleted;
}

ObjectReference<IAsyncOperation> FileTransferTask::run(IProgressNotify* progress) {
  if (!operation_) return nullptr;
  mirror_ = makeObject<AsyncOperation>();
  mirror_->setState(IAsyncOperation::kStarted);
  operation_->setProgressSink(progress);
  // Taken before the handler is set: onCompletion may run inside that call and moves mirror_ away,
  // which would leave nothing to return.
  ObjectReference<IAsyncOperation> answer(mirror_.get());
  // A finished operation calls at once, and the mirror ends with it.
  operation_->setCompletionHandler(this);
  return answer;
}

void FileTransferTask::cancel() {
  if (operation_) operation_->cancel();
}

void FileTransferTask::onCompletion(IAsyncOperation&) {
  ObjectReference<FileTransferTask> keep(this);
  // Neither the operation nor the mirror keeps the task once it ended.
  if (operation_) operation_->setCompletionHandler(nullptr);
  const int32_t state = finishTask();
  if (ObjectReference<AsyncOperation> mirror = std::move(mirror_)) {
    // The result goes in before the state, so that whoever is told of the end finds it there.
    if (state == IAsyncOperation::kCompleted && operation_) mirror->setResult(operation_->getResult());
    mirror->setState(state);
  }
}

int32_t FileTransferTask::finishTask() {
  if (!operation_) return IAsyncOperation::kFailed;
  int32_t state = operation_->getState();
  // One run can arrive here more than once, through execute and through onCompletion. The commit
  // and the clean-up must happen once, so later calls get the remembered state.
  if (!finished_) {
    finished_ = true;
    operation_->setProgressSink(nullptr);
    // The operation's own state stays completed when the commit fails; only the task's turns to
    // failed.
    if (state == IAsyncOperation::kCompleted && isRetrieve() && !writeDestination()) state = IAsyncOperation::kFailed;
    if (state != IAsyncOperation::kCompleted) {
      localStream_.reset();
      if (retrieved_) retrieved_->abandon();
      operation_->close();
    }
    finalState_ = state;
  }
  return finalState_;
}

bool FileTransferTask::writeDestination() { return retrieved_ && retrieved_->commit(); }

std::string FileTransferTask::getListing() const {
  if (code_ != kFileList || !received_ || !operation_ || operation_->getState() != IAsyncOperation::kCompleted)
    return std::string();
  // The length is passed along because the received bytes need not end in a zero.
  return std::string(static_cast<const char*>(received_->getData()), static_cast<size_t>(received_->getLength()));
}
