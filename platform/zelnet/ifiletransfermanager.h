// The file transfer manager as the application calls it.
//
// How a transfer runs (client C, device D; every record carries the tag the
// manager gives the request):
//   C -> D  "RF" the request, as given, with its tag set by the manager.
//   D -> C  "DF" the device's direct answer (its server handler): status 3
//           goes ahead; any other status refuses (receiving: handed to
//           take(); then finish()). A device that answers with data at once
//           (status 0/1) is served as in "receiving" below.
//   C -> D  "SF" the same request with code "SF": the device's file
//           transfer manager performs it (accepted only after the device's
//           own handler answered that request with status 3).
//   Storing ("Stor", "ZStr"): C sends "DF" chunks filled by fill() (status
//           1, the last 0), at most 16 unacknowledged; D acknowledges each
//           with "AF" (status 1) and the completed store with "AF" status 0,
//           which ends the transfer with finish(); "AF" status 2 fails it.
//   Receiving ("Retr", "ZRtr", "List", "Dele", "Rena"): D sends "DF" chunks
//           (status 1, the last 0, or 2 on failure), at most 16
//           unacknowledged; C hands each to take() and acknowledges it with
//           "AF" status 1. "Dele" and "Rena" answer one empty chunk, status
//           0 when done and 2 when not. "List" sends the listing as the file.
//   Either side aborts with "AF" status 2 (cancel, local failure, time-out).
// "AF" and "SF" layouts: transportrecords.h (FileAckPacket, FileStartPacket).
//
// The device side (IServerFileTransferManager) keeps the files of each
// server in a folder of its own (Settings::fileRoot / serial). Paths are
// relative to it, "/" separated, UTF-8: an absolute path, an empty
// component, ".", "..", a backslash, a control character or a component
// over 128 bytes is refused with status 2, as is every failure. A store
// lands under a temporary name (".zelnet-<client>-<tag>") and replaces the
// file only when complete and on the disk (the file and then its folder
// synced; it may create the folders of its path). The temporary file of a
// store that a crash ended counts towards the quota while it exists and is
// removed at the start of a later store once a minute old; "ZStr" data is inflated on
// arrival, "ZRtr" data is deflated on the way (one zlib stream, zlib
// header); a stored file is at most 256 MiB, and the files of one server
// take at most Settings::fileQuotaBytes together (1 GiB by default): a store
// that would pass it fails with status 2, as does a store into a folder
// more than 64 levels below the server's folder or into a folder named like
// a temporary file. "Rena" renames within the
// file's folder to the name given as argument and does not replace an
// existing file. "Dele" deletes a file or an empty folder.
//
// Directory listing ("List" of a folder, "" for the server's root folder):
// UTF-8 text, one line per entry, sorted by name (byte order):
//     "f <size in bytes> <name>\n" for a file,
//     "d 0 <name>\n"               for a folder.
// Names with control characters and the manager's temporary files are left out.
#pragma once

#include <cstdint>

#include "platform/zelnet/ifiletransfercallbacks.h"
#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class IFileTransferManager {
 public:
  // Takes an "AF", "DF" or "SF" record that arrived on a link (pass the
  // handler's context). 0 when it belonged to a transfer, -1 otherwise.
  virtual int32_t handleRecord(void* context, const PacketHeader* packet) = 0;
  // Starts a transfer: request.header.sender is the link id, receiver the
  // server id, operation/path/argument as given (tag is the manager's).
  // `receiving` is true when data flows from the device (everything but
  // stores). The callbacks are lent until their finish() has been called;
  // they are called only from inside the pump, never from this call. 0 on
  // success; -1 for a request that is malformed or whose callbacks already
  // run a transfer (finish() is not called then). Later failures (unknown
  // server, refused, ...) end in finish().
  [[nodiscard]] virtual int32_t startRequest(const FileRequestPacket& request, IFileTransferCallbacks* callbacks,
                                             bool receiving) = 0;
  // Ends the transfer of these callbacks at once: tells the device, calls
  // finish() before returning. -1 when they run no transfer.
  [[nodiscard]] virtual int32_t cancel(IFileTransferCallbacks* callbacks) = 0;
  // Ends every transfer of a link (finish() each, before returning).
  virtual int32_t endOfLink(uint32_t linkId, int32_t flags) = 0;

 protected:
  ~IFileTransferManager() = default;
};

}  // namespace Korvalis::ZEL
