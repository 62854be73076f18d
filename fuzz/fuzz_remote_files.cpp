// links: remote
// dict: json.dict
//
// The application's side of a remote file operation as a device's replies
// reach it: the chunks of a retrieve (plain, compressed and inflated on
// arrival, converted from JSON text to UBJSON or back), of a directory
// listing and of a delete, taken by the operation into its local stream.
//
// Input: one byte choosing the operation, then chunks, each: a byte of
// choices (bits 0-1: status more, last, failed or two bytes of status; bit 2:
// four bytes of offset follow, else the chunk follows the last; bit 3: four
// bytes of total follow, else 0), a two-byte length, and the data (at most
// a chunk's room; the length may claim more). The transfer ends with a chunk
// that is not "more", with a chunk the operation refuses, or at the end of
// the input (as a time-out ends it).
//
// Checked: the operation ends completed or failed; a completed plain
// retrieve holds exactly the data of its chunks, as long as announced.

#include <cstring>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "persistence/archives/jsonarchive.h"
#include "persistence/urls/url.h"
#include "remote/files/deflatingstream.h"
#include "remote/files/filerequester.h"
#include "remote/remotelibrary.h"

using namespace Korvalis::ZEL;

namespace {

enum Kind : uint8_t { kPlain, kCompressed, kJsonToBinary, kBinaryToJson, kListing, kDelete, kKinds };

// Keeps the callbacks of the one transfer it is asked to start.
class Manager : public IFileTransferManager {
 public:
  IFileTransferCallbacks* callbacks = nullptr;

  int32_t handleRecord(void*, const PacketHeader*) override { return -1; }
  int32_t startRequest(const FileRequestPacket&, IFileTransferCallbacks* c, bool) override {
    callbacks = c;
    return 0;
  }
  int32_t cancel(IFileTransferCallbacks*) override { return -1; }
  int32_t endOfLink(uint32_t, int32_t) override { return 0; }
};

uint32_t word32(FuzzInput& input) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(input.byte()) << (8 * i);
  return value;
}

ObjectReference<FileRequestOperation> start(FileRequester& requester, Kind kind, IStream* sink) {
  const Url url(String("zelnet://12/presets/a.json"));
  switch (kind) {
    case kPlain:
      return requester.download(sink, url, false, FileRequester::kNoConversion);
    case kCompressed:
      return requester.download(sink, url, true, FileRequester::kNoConversion);
    case kJsonToBinary:
      return requester.download(sink, url, false, FileRequester::kJsonToBinary);
    case kBinaryToJson:
      return requester.download(sink, url, true, FileRequester::kBinaryToJson);
    case kListing:
      return requester.request(kFileList, url, sink);
    default:
      return requester.request(kFileDelete, url, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  RemoteLibrary::registerLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const auto kind = Kind(input.byte() % kKinds);
  Manager manager;
  FileRequester requester(5, &manager);
  auto sink = makeObject<MemoryStreamObject>();
  auto operation = start(requester, kind, sink.get());
  FUZZ_CHECK(operation && manager.callbacks == operation->asCallbacks());

  std::string taken;  // the data of the chunks, in order
  uint32_t position = 0, total = 0;
  while (!input.empty()) {
    const uint8_t choices = input.byte();
    FileReplyPacket chunk{};
    chunk.header = {kPacketDF, sizeof chunk, 12, 5};
    const int16_t statuses[] = {kFileStatusMore, kFileStatusLast, kFileStatusError};
    chunk.status = (choices & 3) < 3 ? statuses[choices & 3] : int16_t(input.word());
    chunk.offset = choices & 4 ? word32(input) : position;
    chunk.total = choices & 8 ? word32(input) : 0;
    chunk.length = input.word();
    const std::string_view bytes = input.take(chunk.length < kFileChunkSize ? chunk.length : kFileChunkSize);
    std::memcpy(chunk.data, bytes.data(), bytes.size());
    const bool took = manager.callbacks->take(chunk);
    if (took && (chunk.status == kFileStatusMore || chunk.status == kFileStatusLast)) {
      // An operation without a stream (a delete) takes a chunk of any claimed
      // length: it reads none of it.
      taken.append(reinterpret_cast<const char*>(chunk.data),
                   chunk.length < kFileChunkSize ? chunk.length : kFileChunkSize);
      position += chunk.length;
      total = chunk.total;
    }
    if (!took || chunk.status != kFileStatusMore) break;
  }
  manager.callbacks->finish();

  const int32_t state = operation->getState();
  FUZZ_CHECK(state == IAsyncOperation::kCompleted || state == IAsyncOperation::kFailed);
  if (state == IAsyncOperation::kCompleted && kind == kPlain) {
    FUZZ_CHECK(total == 0 || total == taken.size());
    FUZZ_CHECK(size_t(sink->getLength()) == taken.size());
    FUZZ_CHECK(taken.empty() || std::memcmp(sink->getData(), taken.data(), taken.size()) == 0);
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // The chunks a device sends for data, split as it splits them.
  auto chunks = [](const std::string& data) {
    std::string out;
    for (size_t at = 0;; at += kFileChunkSize) {
      const size_t n = data.size() - at < kFileChunkSize ? data.size() - at : kFileChunkSize;
      const bool last = at + n == data.size();
      out.push_back(char((last ? 1 : 0) | 8));
      const uint32_t total = uint32_t(data.size());
      out.append(reinterpret_cast<const char*>(&total), 4);
      appendChunk(out, std::string_view(data).substr(at, n));
      if (last) return out;
    }
  };
  auto bytesOf = [](IStream& stream) {
    std::string out;
    char buffer[4096];
    for (int32_t n; (n = stream.read(buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    return out;
  };
  auto streamOf = [](const std::string& bytes) {
    auto stream = makeObject<MemoryStreamObject>();
    (void)stream->write(bytes.data(), int32_t(bytes.size()));
    (void)stream->seek(0, 0);
    return stream;
  };
  const std::string json = "{\"name\":\"Front \xc3\xa9\",\"gain\":-3.5,\"bands\":[1,2,3],\"on\":true}";
  std::string text;
  while (text.size() < 3 * kFileChunkSize) text += json + "\n";
  auto ubjson = makeObject<MemoryStreamObject>();
  (void)JsonArchive::convertJsonToUbjson(ubjson.get(), streamOf(json).get());
  const std::string binary = bytesOf(*ubjson);
  auto deflated = [&](const std::string& bytes) {
    auto deflating = adoptReference<IStream>(new DeflatingStream(streamOf(bytes).get()));
    return bytesOf(*deflating);
  };
  return {
      {"retrieve", char(kPlain) + chunks(text)},
      {"retrieve-compressed", char(kCompressed) + chunks(deflated(text))},
      {"retrieve-json-as-ubjson", char(kJsonToBinary) + chunks(json)},
      {"retrieve-ubjson-as-json", char(kBinaryToJson) + chunks(deflated(binary))},
      {"listing", char(kListing) + chunks("d 0 presets\nf 120 a.json\n")},
      {"delete", char(kDelete) + chunks("")},
      {"refused", std::string{char(kPlain), char(2), 0, 0}},
  };
}
