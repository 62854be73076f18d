#pragma once

#include <cstdint>
#include <string>

#include "appshell/batch/batchoperation.h"
#include "core/async/iasyncoperation.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "remote/files/filereplacingstream.h"
#include "remote/files/filerequestoperation.h"

/// One remote file operation as a task of a BatchOperation (with its
/// progress window and cancel):
///   "Stor", "ZStr": stores the local source file as the remote destination;
///   "Retr", "ZRtr": retrieves the remote source into the local destination
///     file, which is replaced only once the whole file arrived (by way of
///     a temporary file of its own and one rename): a failed or cancelled
///     retrieve leaves an existing file as it was;
///   "List": the listing of the remote source folder (getListing);
///   "Dele": deletes the remote source;
///   "Rena": renames the remote source to the destination's file name.
/// Remote urls are "zelnet://<server id>/<path>"; local ones "file" urls.
///
/// Owns its local stream and its running operation; the network library's
/// file transfer manager is lent (the process-wide one unless set). Its
/// operation runs inside the library's pump, which the application's loop
/// turns. GUI thread only.
class FileTransferTask : public BatchOperation::Task, public IAsyncCompletionHandler {
  DECLARE_CLASS(FileTransferTask, BatchOperation::Task)
 public:
  /// No operation (the class factory).
  FileTransferTask() = default;
  /// operation (kFileStore, ...: the four-letter codes of the file
  /// requests) on linkId, from source to destination, with conversion (see
  /// FileRequester).
  FileTransferTask(uint32_t operation, uint32_t linkId, const Url& source, const Url& destination,
                   int32_t conversion = 0);
  /// The same request, not run.
  FileTransferTask(const FileTransferTask& other);
  ~FileTransferTask() override;

  /// IAsyncCompletionHandler (retained), then as Task.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(BatchOperation::Task)

  /// The file transfer manager to run on (lent; null: the process-wide one).
  void setFileTransferManager(Korvalis::ZEL::IFileTransferManager* files) { files_ = files; }

  // --- BatchOperation::Task ---
  /// "Stor"/"ZStr": the destination's file name; else the source's path.
  String getDescription() const override;
  /// Starts the operation; false when it cannot (a local file that cannot
  /// be read, a local destination whose folder is missing, a request that
  /// cannot be made).
  bool prepare() override;
  /// Waits for the operation, turning the GUI loop, cancelling it when
  /// progress (lent) reports a cancel; true when it completed.
  bool execute(IProgressNotify* progress) override;
  /// The operation's progress goes to progress (lent); answers an operation
  /// that ends as the task does: completed (2), failed (3) or cancelled
  /// (4), at once when it has ended already. Null without an operation.
  [[nodiscard]] ObjectReference<IAsyncOperation> run(IProgressNotify* progress) override;
  /// Cancels the running operation.
  void cancel() override;

  /// The operation finished: the task finishes (see run).
  void onCompletion(IAsyncOperation& operation) override;

  uint32_t getOperationCode() const { return code_; }
  uint32_t getLinkId() const { return linkId_; }
  int32_t getConversion() const { return conversion_; }
  /// The running or last operation (lent), or null.
  FileRequestOperation* getOperation() const { return operation_.get(); }
  /// "List": the listing received (UTF-8), after success.
  std::string getListing() const;

 private:
  bool isRetrieve() const;
  /// Ends the task once its operation ended; answers the task's final state.
  int32_t finishTask();
  /// Puts the received file in the local destination's place.
  bool writeDestination();

  uint32_t code_ = 0;
  uint32_t linkId_ = 0;
  int32_t conversion_ = 0;
  Korvalis::ZEL::IFileTransferManager* files_ = nullptr;
  ObjectReference<IStream> localStream_;
  ObjectReference<MemoryStreamObject> received_;    // a listing
  ObjectReference<FileReplacingStream> retrieved_;  // a retrieve: the destination's new contents
  ObjectReference<FileRequestOperation> operation_;
  ObjectReference<AsyncOperation> mirror_;
  bool finished_ = false;
  int32_t finalState_ = 0;
};
