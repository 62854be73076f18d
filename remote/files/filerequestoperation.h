#pragma once

#include <cstdint>
#include <memory>

#include "core/async/asyncoperation.h"
#include "core/object/objectreference.h"
#include "platform/text/istream.h"
#include "platform/zelnet/ifiletransfercallbacks.h"
#include "platform/zelnet/ifiletransfermanager.h"

class InflatingStream;

/// One remote file operation as the network library's file transfer
/// manager runs it: the manager calls fill (storing) or take (receiving)
/// with every chunk and finish once at the end; the operation moves the
/// chunks from or to its local stream, reports progress to its progress
/// sink and ends completed (2), failed (3) or cancelled (4).
///
/// Done means: a receive whose last chunk (status 0) was taken, its size
/// the one the device first announced (a later total of 0 does not undo
/// that) and the one the last chunk names, if any; a store that the device confirmed. A
/// cancelled operation stays cancelled, whatever the manager reports
/// afterwards.
///
/// Progress: the first chunk sends "fileSizeNotify" (the chunk's total) to
/// the progress sink's observer interface; a chunk then sets the sink's
/// progress (IProgressNotify) to offset / total while more follow and the
/// total is known, else to indeterminate, when that changes what was shown
/// last: the fraction reached another of kProgressSteps steps, or it
/// became or ceased to be indeterminate.
///
/// Owns the local stream (through its adapter) and the result. While the
/// manager runs the transfer the operation holds one reference to itself
/// for it, let go in finish. The file transfer manager is lent. GUI thread
/// only.
class FileRequestOperation : public AsyncOperation, public Korvalis::ZEL::IFileTransferCallbacks {
  DECLARE_CLASS_ABSTRACT(FileRequestOperation, AsyncOperation)
 public:
  /// Largest file a receive takes into its stream.
  static constexpr uint32_t kMaxReceived = 256u * 1024u * 1024u;
  /// Most bytes a receive into memory reserves ahead of its data, once, at
  /// its first chunk carrying data: the announced size is only the device's
  /// claim, so beyond this the stream grows with what arrives.
  static constexpr uint32_t kMaxReserved = 1024u * 1024u;
  /// The steps of the progress a sink is told of (finer moves are not).
  static constexpr uint32_t kProgressSteps = 1000;

  /// An operation run by files (lent); receiving for everything but stores.
  FileRequestOperation(Korvalis::ZEL::IFileTransferManager* files, bool receiving);
  ~FileRequestOperation() override;

  /// Chunks go from (storing) or to (receiving) transferred (retained).
  /// The result becomes shown (retained; transferred when null) as an
  /// object value: a receiving caller reads the data from there.
  void attachStream(IStream* transferred, IStream* shown = nullptr);
  /// The inflater at the head of a compressed receive: its stream must have
  /// ended for the receive to be done.
  void setInflater(InflatingStream* inflater);
  /// Called by whoever handed the operation to the manager: the manager's
  /// reference, released in finish.
  void holdForTransfer();

  // IFileTransferCallbacks
  bool fill(Korvalis::ZEL::FileReplyPacket& chunk) override;
  bool take(const Korvalis::ZEL::FileReplyPacket& chunk) override;
  void finish() override;

  /// While running: asks the manager to end the transfer; then, unless the
  /// state is final already, cancelled (4) and the completion handler.
  void cancel() override;
  /// Drops the local stream and the result.
  void close();

  bool isReceiving() const { return receiving_; }
  int16_t getLastStatus() const { return lastStatus_; }
  bool getLastResult() const { return lastResult_; }
  /// Bytes of file data moved so far.
  uint64_t getTransferred() const { return transferred_; }

  Korvalis::ZEL::IFileTransferCallbacks* asCallbacks() { return this; }

 private:
  void reportProgress(const Korvalis::ZEL::FileReplyPacket& chunk);
  bool storeChunk(const Korvalis::ZEL::FileReplyPacket& chunk);

  Korvalis::ZEL::IFileTransferManager* files_;
  bool receiving_;
  int16_t lastStatus_ = Korvalis::ZEL::kFileStatusError;
  bool lastResult_ = false;
  bool sizeNotified_ = false;
  static constexpr int32_t kIndeterminateStep = -1;
  int32_t shownStep_ = -2;   // the step the sink was told last (none yet)
  bool confirmed_ = false;   // storing: the device has the whole file
  bool cancelling_ = false;  // the state is cancel's to set
  bool reserved_ = false;    // receiving: room for the data was reserved
  ObjectReference<IStream> stream_;
  ObjectReference<InflatingStream> inflater_;
  uint32_t position_ = 0;   // storing: bytes read; receiving: bytes taken
  uint32_t size_ = 0;       // storing: the source's length (0 unknown)
  uint32_t announced_ = 0;  // receiving: the first total a chunk named (0 none yet)
  uint64_t transferred_ = 0;
  ObjectReference<FileRequestOperation> transferHold_;
};
