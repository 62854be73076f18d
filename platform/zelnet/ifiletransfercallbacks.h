// What a running file operation offers the file transfer manager.
#pragma once

#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class IFileTransferCallbacks {
 public:
  // Storing: fill the next chunk. The manager has set the header, tag and
  // offset 0; the callee sets offset, total, data, length (at most 4096)
  // and status (1 more follow, 0 last chunk, 2 local read error). Answer
  // false to fail the transfer.
  [[nodiscard]] virtual bool fill(FileReplyPacket& chunk) = 0;
  // Receiving: one chunk from the device, in order (status 1 more follow,
  // 0 last; any other status is a refusal or failure and ends the
  // transfer). Answer false when the chunk could not be taken (the
  // transfer is aborted). Storing: called once at the end, with a status-0
  // chunk (no data) when the device confirmed that it stored the whole
  // file, or with a status-2 chunk when the store failed in any way; a
  // store is done only once confirmed.
  [[nodiscard]] virtual bool take(const FileReplyPacket& chunk) = 0;
  // Called exactly once, when the transfer ends in any way (done, refused,
  // failed, cancelled, connection lost, link ended, time-out); nothing is
  // called after it, so the callee may release itself here.
  virtual void finish() = 0;

 protected:
  ~IFileTransferCallbacks() = default;
};

}  // namespace Korvalis::ZEL
