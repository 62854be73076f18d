/*
 * Turns a url into a request packet and starts it on the file transfer manager. Each public
 * operation fills the packet, sets its operation code, builds the stream chain and hands both to
 * start. Downloads convert while data arrives; uploads convert into memory before anything is
 * sent. A null result means that nothing was started.
 */
#include "remote/files/filerequester.h"

#include <string>

#include "core/storage/memorystreamobject.h"
#include "core/text/string.h"
#include "persistence/archives/convertingstream.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/urls/url.h"
#include "platform/text/istring.h"
#include "platform/text/istringdictionary.h"
#include "remote/files/deflatingstream.h"
#include "remote/files/inflatingstream.h"

using namespace Korvalis::ZEL;

namespace {

/// The UTF-8 text of s into field; false when it does not fit.
template <size_t N>
bool writeField(char (&field)[N], const String& s) {
  // A UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair four for its two units.
  // Ten units therefore get 31 bytes, one of them spare for a terminator.
  std::string text(static_cast<size_t>(s.length()) * 3 + 1, '\0');
  const int32_t n = s.isEmpty() ? 0 : s.toCString(TextEncoding::UTF8, text.data(), static_cast<int32_t>(text.size()));
  if (n < 0) return false;
  text.resize(static_cast<size_t>(n));
  return writeText(field, text);
}

}  // namespace

bool FileRequester::fillRequest(FileRequestPacket& record, const Url& url) const {
  int64_t serverId = 0;
  // The id must fit 32 bits: 4294967296 would become 0 in the cast below and address another
  // receiver.
  if (!url.getHost().getIntValue(serverId) || serverId < 0 || serverId > int64_t{0xFFFFFFFF}) return false;
  record = FileRequestPacket{};
  record.header = {kPacketRF, sizeof record, linkId_, static_cast<uint32_t>(serverId)};
  record.tag = 0;
  if (!writeField(record.path, url.getPath())) return false;
  String argument;
  const IStringDictionary& parameters = url.getParameters();
  IString* value = parameters.countEntries() == 1 ? parameters.getEntryValue(0) : nullptr;
  // A lone key such as "new.txt" with an empty value is sent bare; "a=1" or several parameters go
  // as the whole parameter text.
  if (value && value->isEmpty())
    argument = String(parameters.getEntryKey(0));
  else
    url.getParameterString(argument);
  return writeField(record.argument, argument);
}

ObjectReference<FileRequestOperation> FileRequester::start(FileRequestPacket& record,
                                                           ObjectReference<FileRequestOperation> operation) {
  const bool receiving = operation->isReceiving();
  // Set before the manager gets the callbacks, so one that runs inside startRequest already finds
  // the operation started.
  operation->setState(IAsyncOperation::kStarted);
  if (files_->startRequest(record, operation->asCallbacks(), receiving) != 0) return nullptr;
  // Only an accepted request takes this hold; after a refusal the reference held here is simply
  // dropped.
  operation->holdForTransfer();
  return operation;
}

ObjectReference<FileRequestOperation> FileRequester::download(IStream* sink, const Url& url, bool compressed,
                                                              int32_t conversion) {
  FileRequestPacket record;
  if (!sink || !fillRequest(record, url)) return nullptr;
  record.operation = compressed ? kFileRetrieveCompressed : kFileRetrieve;
  // The chain is built from its far end: data passes the inflater, then the converter, then sink.
  // Inflating must come first because the converter needs plain text or UBJSON.
  ObjectReference<IStream> head(sink);
  if (conversion == kJsonToBinary || conversion == kBinaryToJson) {
    auto converting = makeObject<ConvertingStream>(conversion == kJsonToBinary);
    converting->setTarget(sink);
    head.assign(static_cast<IChainedStream*>(converting.get()));
  }
  auto operation = makeObject<FileRequestOperation>(files_, true);
  if (compressed) {
    auto inflating = makeObject<InflatingStream>(head.get(), FileRequestOperation::kMaxReceived);
    operation->setInflater(inflating.get());
    head.assign(static_cast<IChainedStream*>(inflating.get()));
  }
  // Received bytes enter at head, while sink stays the operation's result.
  operation->attachStream(head.get(), sink);
  return start(record, std::move(operation));
}

ObjectReference<FileRequestOperation> FileRequester::upload(IStream* source, const Url& url, bool compressed,
                                                            int32_t conversion) {
  FileRequestPacket record;
  if (!source || !fillRequest(record, url)) return nullptr;
  record.operation = compressed ? kFileStoreCompressed : kFileStore;
  ObjectReference<IStream> head(source);
  if (conversion == kJsonToBinary || conversion == kBinaryToJson) {
    auto converted = makeObject<MemoryStreamObject>();
    const bool ok = conversion == kJsonToBinary ? JsonArchive::convertJsonToUbjson(converted.get(), source)
                                                : JsonArchive::convertUbjsonToJson(converted.get(), source);
    // A failed conversion ends here, before any operation exists. The rewind that follows is
    // needed because writing left the buffer's position at its end.
    if (!ok) return nullptr;
    (void)converted->seek(0, 0);
    head.assign(static_cast<IStream*>(converted.get()));
  }
  // Compression wraps the converted data, the reverse of the download chain. The new stream
  // retains the old head before head lets go of it.
  if (compressed) head = adoptReference<IStream>(new DeflatingStream(head.get()));
  auto operation = makeObject<FileRequestOperation>(files_, false);
  operation->attachStream(head.get(), source);
  return start(record, std::move(operation));
}

ObjectReference<FileRequestOperation> FileRequester::request(uint32_t code, const Url& url, IStream* sink) {
  FileRequestPacket record;
  if (!fillRequest(record, url)) return nullptr;
  record.operation = code;
  auto operation = makeObject<FileRequestOperation>(files_, true);
  // Without a sink no stream is attached, though the operation still counts as receiving.
  if (sink) operation->attachStream(sink);
  return start(record, std::move(operation));
}
