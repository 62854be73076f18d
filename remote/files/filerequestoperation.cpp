#include "remote/files/filerequestoperation.h"

#include <algorithm>
#include <cstring>

#include "core/async/iprogressnotify.h"
#include "core/signals/message.h"
#include "core/storage/imemorystream.h"
#include "remote/files/inflatingstream.h"

DEFINE_CLASS_ABSTRACT(FileRequestOperation, AsyncOperation, "FileRequestOperation");

using namespace Korvalis::ZEL;

FileRequestOperation::FileRequestOperation(IFileTransferManager* files, bool receiving)
    : files_(files), receiving_(receiving) {}

FileRequestOperation::~FileRequestOperation() = default;

void FileRequestOperation::attachStream(IStream* transferred, IStream* shown) {
  stream_.assign(transferred);
  position_ = 0;
  size_ = 0;
  announced_ = 0;
  reserved_ = false;
  if (stream_ && !receiving_ && stream_->isSeekable()) {
    // The length, found by seeking to the end; then back to the start.
    const int64_t end = stream_->seek(0, 2);
    size_ = end < 0 ? 0 : end > int64_t{0xFFFFFFFF} ? 0xFFFFFFFFu : static_cast<uint32_t>(end);
    (void)stream_->seek(0, 0);
  }
  Variant result;
  result.setObject(shown ? shown : transferred);
  setResult(result);
}

void FileRequestOperation::setInflater(InflatingStream* inflater) { inflater_.assign(inflater); }

void FileRequestOperation::holdForTransfer() { transferHold_.assign(this); }

bool FileRequestOperation::fill(FileReplyPacket& chunk) {
  if (stream_) {
    chunk.offset = position_;
    chunk.total = size_;
    const int32_t n = stream_->read(chunk.data, static_cast<int32_t>(kFileChunkSize));
    if (n < 0 || n > static_cast<int32_t>(kFileChunkSize)) {
      chunk.length = 0;
      chunk.status = kFileStatusError;
    } else {
      chunk.length = static_cast<uint16_t>(n);
      position_ += static_cast<uint32_t>(n);
      transferred_ += static_cast<uint32_t>(n);
      chunk.status = n == 0 || (size_ != 0 && position_ >= size_) ? kFileStatusLast : kFileStatusMore;
    }
  }
  reportProgress(chunk);
  lastStatus_ = chunk.status;
  lastResult_ = true;
  return true;
}

bool FileRequestOperation::storeChunk(const FileReplyPacket& chunk) {
  if (chunk.status != kFileStatusLast && chunk.status != kFileStatusMore) return true;  // a refusal: nothing to write
  // The chunks must follow each other, and the file must be as long as the
  // device said: anything else is a broken transfer, not a file.
  if (chunk.offset != position_ || chunk.length > kFileChunkSize || uint64_t{position_} + chunk.length > kMaxReceived)
    return false;
  // The first size a chunk names is the one the file must reach: a later
  // chunk saying 0 ("unknown") does not make a short file whole.
  if (announced_ == 0) announced_ = chunk.total;
  if (!reserved_ && chunk.length > 0 && position_ == 0) {
    // Room for a small file at once rather than growing it chunk by chunk;
    // chunks without data reserve nothing, so a reply of empty chunks
    // costs nothing.
    reserved_ = true;
    const uint32_t room = std::min(announced_, kMaxReserved);
    if (room > chunk.length)
      if (auto memory = queryReference<IMemoryStream>(stream_.get()))
        (void)memory->allocate(static_cast<int32_t>(room));
  }
  if (chunk.length > 0 && stream_->write(chunk.data, chunk.length) != chunk.length) return false;
  position_ += chunk.length;
  transferred_ += chunk.length;
  if (chunk.status != kFileStatusLast) return true;
  return (announced_ == 0 || announced_ == position_) && (chunk.total == 0 || chunk.total == position_);
}

bool FileRequestOperation::take(const FileReplyPacket& chunk) {
  bool taken = true;
  if (!receiving_) {
    // Storing: the device's last word on the store.
    confirmed_ = chunk.status == kFileStatusLast;
  } else if (stream_) {
    taken = storeChunk(chunk);
  }
  reportProgress(chunk);
  lastStatus_ = chunk.status;
  lastResult_ = taken;
  return taken;
}

void FileRequestOperation::reportProgress(const FileReplyPacket& chunk) {
  IUnknown* sink = getProgressSink();
  if (!sink) return;
  if (!sizeNotified_) {
    sizeNotified_ = true;
    if (auto observer = queryReference<IObserver>(sink)) {
      auto message = makeObject<Message>(CString("fileSizeNotify"), Variant(static_cast<int64_t>(chunk.total)));
      observer->notify(nullptr, *message);
    }
  }
  // A large file moves in many thousand chunks: the sink hears of a step
  // only, which is all a bar can show, so that the run loop does not spend
  // a file's time redrawing it.
  const bool known = chunk.total != 0 && chunk.status == kFileStatusMore;
  const int32_t step =
      known ? static_cast<int32_t>(uint64_t{std::min(chunk.offset, chunk.total)} * kProgressSteps / chunk.total)
            : kIndeterminateStep;
  if (step == shownStep_) return;
  shownStep_ = step;
  if (auto progress = queryReference<IProgressNotify>(sink)) {
    if (known)
      progress->setProgress({static_cast<double>(chunk.offset) / chunk.total, 0});
    else
      progress->setProgress({-1.0, ProgressState::kIndeterminate});
  }
}

void FileRequestOperation::finish() {
  // The manager's reference goes when this call ends.
  ObjectReference<FileRequestOperation> hold = std::move(transferHold_);
  if (cancelling_ || state_ == kCancelled) return;  // cancelled stays cancelled
  bool done = lastResult_ && lastStatus_ == kFileStatusLast && (receiving_ || confirmed_);
  if (done && inflater_) done = inflater_->isComplete();
  if (done && stream_) {
    if (auto chained = queryReference<IChainedStream>(stream_.get())) chained->finish();
    if (stream_->isSeekable()) (void)stream_->seek(0, 0);
    auto shown = queryReference<IStream>(getResult().asObject());
    if (shown && shown->isSeekable()) (void)shown->seek(0, 0);
  } else if (done) {
    setResult(Variant(int32_t{1}));
  }
  setState(done ? kCompleted : kFailed);
}

void FileRequestOperation::cancel() {
  ObjectReference<FileRequestOperation> keep(this);
  if (state_ == kStarted && transferHold_) {
    cancelling_ = true;
    // Ends the transfer: finish is called before it returns. A manager
    // that does not know the transfer will never call it.
    if (files_->cancel(this) != 0) transferHold_.reset();
    cancelling_ = false;
  }
  if (!isFinal()) setState(kCancelled);
}

void FileRequestOperation::close() {
  stream_.reset();
  inflater_.reset();
  clearResult();
}
