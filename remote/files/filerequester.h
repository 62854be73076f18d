#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/text/istream.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/transportrecords.h"
#include "remote/files/filerequestoperation.h"

class Url;

/// Starts remote file operations on one client link. A remote file is
/// named by a url "zelnet://<server id>/<path>"; its parameters carry an
/// operation's extra argument (for a rename, the new name as the only key,
/// with an empty value).
///
/// Conversion: 0 none; 1 JSON text to UBJSON on the way; 2 UBJSON to JSON
/// text (the whole file is held in memory for it).
///
/// The file transfer manager is lent. GUI thread only.
class FileRequester {
 public:
  enum Conversion : int32_t { kNoConversion = 0, kJsonToBinary = 1, kBinaryToJson = 2 };

  /// Requests from linkId through files (lent).
  FileRequester(uint32_t linkId, Korvalis::ZEL::IFileTransferManager* files) : linkId_(linkId), files_(files) {}

  /// Fills record (tag 0) for url: sender the link, receiver the url's host
  /// as a number, path the url's path (UTF-8); argument the key of the only
  /// parameter when its value is empty, else the parameter text. False (the
  /// record unspecified) when the host is no number or the path or argument
  /// does not fit its field: cut, they would name another file.
  [[nodiscard]] bool fillRequest(Korvalis::ZEL::FileRequestPacket& record, const Url& url) const;

  /// Retrieves url ("ZRtr" when compressed, else "Retr") into sink
  /// (retained by the operation), converted on the way. A running
  /// operation whose result is sink, or null when the request could not be
  /// made or started.
  [[nodiscard]] ObjectReference<FileRequestOperation> download(IStream* sink, const Url& url, bool compressed,
                                                               int32_t conversion);
  /// Stores source (retained by the operation) as url ("ZStr" when
  /// compressed, else "Stor"), converted first. Null when the conversion
  /// fails or the request could not be made or started.
  [[nodiscard]] ObjectReference<FileRequestOperation> upload(IStream* source, const Url& url, bool compressed,
                                                             int32_t conversion);
  /// A receiving request of operation for url: into sink ("List"), or
  /// without a stream (sink null: "Dele", "Rena").
  [[nodiscard]] ObjectReference<FileRequestOperation> request(uint32_t operation, const Url& url, IStream* sink);

 private:
  ObjectReference<FileRequestOperation> start(Korvalis::ZEL::FileRequestPacket& record,
                                              ObjectReference<FileRequestOperation> operation);

  uint32_t linkId_;
  Korvalis::ZEL::IFileTransferManager* files_;
};
