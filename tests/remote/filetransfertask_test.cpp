// Remote file operations over the network fake: the chunks of a store, the
// device's confirmation, refused and short retrieves that leave the local
// file alone, cancel, the request records, and a batch that is cancelled.

#include "remote/files/filetransfertask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appshell/batch/batchoperation.h"
#include "core/async/iprogressnotify.h"
#include "core/object/unknown.h"
#include "core/signals/message.h"
#include "core/storage/memorystreamobject.h"
#include "persistence/urls/url.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/files/filerequester.h"
#include "tests/remote/fakenetwork.h"
#include "tests/remote/remotetestsupport.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;
namespace fs = std::filesystem;

namespace {

// Link id the tasks and requesters here run under: the store test finds it as the sender of its
// request, and chunkOf puts it in the header of each reply.
constexpr uint32_t kLink = 3;

// The temporary stream closes at the end of its statement, so the content is on disk when this
// returns. An existing file is replaced, which lets a test call it again to restore a file.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

Url remote(const char* text) { return Url(String(text)); }

// Builds one reply as the device would send it. The header's size is that of the whole record
// however short data is, and the rest of the data area stays zero. Data must fit the record's data
// area, because it is copied without a check. The sender is 77 whichever server the request named.
FileReplyPacket chunkOf(int16_t status, uint32_t offset, uint32_t total, const std::string& data) {
  FileReplyPacket chunk{};
  chunk.header = {kPacketDF, sizeof chunk, 77, kLink};
  chunk.status = status;
  chunk.offset = offset;
  chunk.total = total;
  chunk.length = static_cast<uint16_t>(data.size());
  std::memcpy(chunk.data, data.data(), data.size());
  return chunk;
}

/// Records the state of every completion of the operations it is handler of.
class Completions : public Unknown, public IAsyncCompletionHandler {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IAsyncCompletionHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  DELEGATE_REFCOUNT(Unknown)
  void onCompletion(IAsyncOperation& operation) override { states.push_back(operation.getState()); }
  // In order of arrival, so its size also tells how often the handler was called; the cancel test
  // relies on that to see a second cancel report nothing.
  std::vector<int32_t> states;
};

/// A progress step that remembers what it was told.
class Progress : public Object, public IProgressNotify {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IProgressNotify>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  void setTitle(const String&) override {}
  void setCancelEnabled(bool) override {}
  void beginProgress() override {}
  void endProgress() override {}
  IProgressNotify* getDetailProgress() override { return nullptr; }
  void setText(const String&) override {}
  // Keeps the bare value. A store shows fractions from 0 on, then -1 once its last chunk is out.
  void setProgress(const ProgressState& state) override { values.push_back(state.value); }
  // Never asks for a cancel, so an operation watched by this step ends only through its callbacks
  // or its own cancel().
  bool isCanceled() override { return false; }
  // Keeps argument 0 of the size message and ignores other messages, so sizes shows both the size
  // told and how often it was told.
  void notify(ISubject*, IMessage& message) override {
    if (messageHasId(message, "fileSizeNotify")) sizes.push_back(message.getArg(0).asInt());
  }
  std::vector<double> values;
  std::vector<int32_t> sizes;
};

/// A source that cannot seek.
class Unseekable : public Unknown, public IStream {
 public:
  // Stands for a source whose length the sender cannot find out beforehand: it has to read until
  // nothing comes.
  explicit Unseekable(std::string data) : data_(std::move(data)) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IStream>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
  }
  DELEGATE_REFCOUNT(Unknown)
  int32_t read(void* dst, int32_t count) override {
    // Never more than what is left, so a read at the end gives 0. With 5000 bytes and reads of
    // 4096 the results are 4096, 904 and 0, and that 0 is the only sign of the end.
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(data_.size() - at_));
    std::memcpy(dst, data_.data() + at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    return n;
  }
  int32_t write(const void*, int32_t) override { return -1; }
  int64_t tell() override { return static_cast<int64_t>(at_); }
  // Makes an upload announce a total of 0 and show no fractions of progress.
  bool isSeekable() const override { return false; }
  int64_t seek(int64_t, int32_t) override { return -1; }

 private:
  std::string data_;
  // Never passes data_.size(), which keeps the subtraction in read() from wrapping around.
  size_t at_ = 0;
};

class FileTransferTaskTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Whatever a test left running ends now.
    while (!network.requests.empty()) {
      // Copied out first, since pop_back() destroys the entry that holds it. The entry goes before
      // finish() runs, so the loop always gets shorter and no request is finished twice.
      IFileTransferCallbacks* callbacks = network.requests.back().callbacks;
      network.requests.pop_back();
      callbacks->finish();
    }
    pump();
  }
  // Gives a task bound to the fake network but not yet prepared. A test then calls prepare() and
  // run() itself, or hands the task to a batch.
  ObjectReference<FileTransferTask> task(uint32_t code, const Url& source, const Url& destination) {
    auto t = makeObject<FileTransferTask>(code, kLink, source, destination);
    t->setFileTransferManager(&network);
    return t;
  }
  /// The request the task made last; ends the test when there is none.
  FakeNetwork::Request& request() {
    EXPECT_FALSE(network.requests.empty());
    // A reference into the fake's list: it is good only until that request is removed, so code
    // that goes on using the request after that takes a copy.
    return network.requests.back();
  }
  /// Hands the chunks to the last request and finishes it.
  void deliver(const std::vector<FileReplyPacket>& chunks) {
    // A copy, because the entry is removed before its callbacks are used.
    FakeNetwork::Request r = request();
    network.requests.pop_back();
    // A chunk that take() refuses ends the delivery, and the chunks after it are dropped. finish()
    // runs in either case and settles the operation's state. An empty list is a transfer that ends
    // without a word from the device.
    for (const FileReplyPacket& c : chunks)
      if (!r.callbacks->take(c)) break;
    r.callbacks->finish();
  }

  FakeNetwork network;
  TestHome home{"dovrin-files"};
};

}  // namespace

TEST_F(FileTransferTaskTest, AStoreGoesInChunksAndIsDoneOnlyOnceTheDeviceConfirmedIt) {
  const std::string path = home.path() + "/ten.bin";
  // 10000 bytes are two full chunks of 4096 and a rest of 1808, so the table below covers the
  // first, a middle and a short last chunk.
  writeFile(path, std::string(10000, 'x'));
  for (bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed ? "confirmed" : "not confirmed");
    auto store = task(kFileStore, fileUrl(path), remote("zelnet://1234/speaker/ten.bin"));
    EXPECT_EQ(toUtf8(store->getDescription()), "ten.bin");
    ASSERT_TRUE(store->prepare());
    auto progress = makeObject<Progress>();
    ObjectReference<IAsyncOperation> done = store->run(progress.get());
    ASSERT_TRUE(done);
    // A copy, since deliver() below removes the entry from the fake's list.
    const FakeNetwork::Request r = request();
    EXPECT_FALSE(r.receiving);
    EXPECT_EQ(r.packet.operation, kFileStore);
    EXPECT_EQ(r.packet.header.sender, kLink);
    // The URL's host becomes the receiver and the rest becomes the path, without its leading
    // slash.
    EXPECT_EQ(r.packet.header.receiver, 1234u);
    EXPECT_EQ(readText(r.packet.path), "speaker/ten.bin");
    // Status 1 says more follows and 0 marks the last chunk. With the size known, the third chunk
    // is already marked last, as 8192 + 1808 = 10000, and no empty chunk has to follow.
    struct Expected {
      uint32_t offset;
      uint16_t length;
      int16_t status;
    } expected[] = {{0, 4096, 1}, {4096, 4096, 1}, {8192, 1808, 0}};
    for (const Expected& e : expected) {
      FileReplyPacket chunk{};
      ASSERT_TRUE(r.callbacks->fill(chunk));
      EXPECT_EQ(chunk.offset, e.offset);
      EXPECT_EQ(chunk.length, e.length);
      EXPECT_EQ(chunk.status, e.status);
      EXPECT_EQ(chunk.total, 10000u);
    }
    // The size is told once for the whole transfer, not with each chunk.
    EXPECT_EQ(progress->sizes, std::vector<int32_t>{10000});
    // Each value is the offset of the chunk being filled over the total: 0, then 0.4096. The last
    // chunk gives -1 in place of 0.8192, because what remains is a wait of unknown length.
    EXPECT_EQ(progress->values, (std::vector<double>{0.0, 4096.0 / 10000, -1.0}));
    EXPECT_EQ(done->getState(), IAsyncOperation::kStarted);  // sent is not stored
    // The confirmation is an empty last chunk coming back from the device. Without it finish()
    // makes the store fail, although every byte was handed over.
    deliver(confirmed ? std::vector<FileReplyPacket>{chunkOf(kFileStatusLast, 10000, 10000, "")}
                      : std::vector<FileReplyPacket>{});
    EXPECT_EQ(done->getState(), confirmed ? IAsyncOperation::kCompleted : IAsyncOperation::kFailed);
  }
}

TEST_F(FileTransferTaskTest, AStoreOfManyChunksTellsItsProgressInSteps) {
  // Three times the number of progress steps, so that most chunks fall within a step already told
  // and must stay silent.
  constexpr uint32_t kChunks = 3000;
  std::string data(size_t{kChunks} * kFileChunkSize, 'p');
  struct Case {
    const char* what;
    ObjectReference<IStream> source;
  } cases[] = {
      {"size known", adoptReference<IStream>(new MemoryStreamObject(data.data(), static_cast<int32_t>(data.size())))},
      {"size unknown", adoptReference<IStream>(new Unseekable(data))},
  };
  FileRequester requester(kLink, &network);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto operation = requester.upload(c.source.get(), remote("zelnet://9/big"), false, 0);
    ASSERT_TRUE(operation);
    auto progress = makeObject<Progress>();
    operation->setProgressSink(static_cast<IProgressNotify*>(progress.get()));
    uint32_t chunks = 0;
    // Starts as "more" so that at least one chunk is asked for. The count goes up after the last
    // chunk too, so it covers all chunks filled.
    for (int16_t status = kFileStatusMore; status == kFileStatusMore; ++chunks) {
      FileReplyPacket chunk{};
      ASSERT_TRUE(request().callbacks->fill(chunk));
      status = chunk.status;
    }
    // Guards back() and the end() - 1 below, which need at least one value.
    ASSERT_FALSE(progress->values.empty());
    EXPECT_EQ(progress->values.back(), -1.0);  // the last chunk: waiting for the device
    // Without the closing -1, just the fractions remain. The unseekable source told nothing but
    // that -1, so nothing is left for it.
    const std::vector<double> shown(progress->values.begin(), progress->values.end() - 1);
    if (c.source->isSeekable()) {
      // A step is three chunks here: each step told once, from 0 on.
      EXPECT_EQ(chunks, kChunks);
      ASSERT_EQ(shown.size(), size_t{FileRequestOperation::kProgressSteps});
      EXPECT_EQ(shown.front(), 0.0);
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
      // Sorted and without equal neighbours means strictly rising: no step was told twice.
      EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    } else {
      EXPECT_TRUE(shown.empty());  // indeterminate from the first chunk on: told once
    }
    deliver({chunkOf(kFileStatusLast, 0, 0, "")});
    EXPECT_EQ(operation->getState(), IAsyncOperation::kCompleted);
  }
}

// A sender that does not know the size learns of the end only by reading nothing, and by then the
// chunk before has gone out as "more". So the last mark travels in a chunk of length 0. An empty
// source does the same with its very first chunk.
TEST_F(FileTransferTaskTest, EmptyAndUnseekableSourcesEndWithAnEmptyLastChunk) {
  FileRequester requester(kLink, &network);
  struct Case {
    ObjectReference<IStream> source;
    uint32_t total;
    std::vector<uint16_t> lengths;
  } cases[] = {
      {adoptReference<IStream>(new MemoryStreamObject), 0, {0}},
      {adoptReference<IStream>(new Unseekable(std::string(5000, 'u'))), 0, {4096, 904, 0}},
  };
  for (Case& c : cases) {
    auto operation = requester.upload(c.source.get(), remote("zelnet://9/a"), false, 0);
    ASSERT_TRUE(operation);
    std::vector<uint16_t> lengths;
    int16_t status = kFileStatusMore;
    while (status == kFileStatusMore) {
      FileReplyPacket chunk{};
      ASSERT_TRUE(request().callbacks->fill(chunk));
      // 0 stands both for an empty file and for an unknown size, so a receiver cannot tell the two
      // apart by the total.
      EXPECT_EQ(chunk.total, c.total);
      lengths.push_back(chunk.length);
      status = chunk.status;
    }
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(status, kFileStatusLast);
    deliver({chunkOf(kFileStatusLast, 0, 0, "")});
    EXPECT_EQ(operation->getState(), IAsyncOperation::kCompleted);
  }
}

TEST_F(FileTransferTaskTest, AFailedRetrieveLeavesTheLocalFileAsItWas) {
  const std::string path = home.path() + "/kept.txt";
  const std::string data = "from the device";
  // The data is 15 bytes long. "Shorter" announces 99 of them; the total of 0 does not replace the
  // 30 announced first, of which 7 arrive; "a gap" jumps to offset 10 after 3 bytes. Only "whole",
  // 4 + 11 = 15 without a gap, may replace the file.
  struct Case {
    const char* what;
    std::vector<FileReplyPacket> chunks;
    bool ok;
  } cases[] = {
      {"refused", {chunkOf(kFileStatusNotSubscribed, 0, 0, "")}, false},
      {"shorter than announced", {chunkOf(kFileStatusLast, 0, 99, data)}, false},
      {"last chunk's total 0 short of the first's",
       {chunkOf(kFileStatusMore, 0, 30, data.substr(0, 4)), chunkOf(kFileStatusLast, 4, 0, "def")},
       false},
      {"a gap", {chunkOf(kFileStatusMore, 0, 30, "abc"), chunkOf(kFileStatusLast, 10, 30, "def")}, false},
      {"whole",
       {chunkOf(kFileStatusMore, 0, 15, data.substr(0, 4)), chunkOf(kFileStatusLast, 4, 15, data.substr(4))},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that none starts from what the one before it left.
    writeFile(path, "the user's own file");
    auto retrieve = task(kFileRetrieve, remote("zelnet://1234/notes/kept.txt"), fileUrl(path));
    ASSERT_TRUE(retrieve->prepare());
    // A retrieve runs without a progress step as well.
    ObjectReference<IAsyncOperation> done = retrieve->run(nullptr);
    EXPECT_TRUE(request().receiving);
    EXPECT_EQ(request().packet.operation, kFileRetrieve);
    // What arrives must not go straight into the destination, or a transfer that fails halfway
    // would have destroyed the user's file.
    EXPECT_EQ(readFile(path), "the user's own file");  // untouched while it runs
    deliver(c.chunks);
    EXPECT_EQ(done->getState(), c.ok ? IAsyncOperation::kCompleted : IAsyncOperation::kFailed);
    EXPECT_EQ(readFile(path), c.ok ? data : "the user's own file");
    // Nothing else was left in the folder.
    int entries = 0;
    // Counts whatever file lies beside the destination, so a temporary one left by a failed or a
    // completed retrieve would show as a second entry.
    for (const auto& entry : fs::directory_iterator(home.path())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
  }
  // A destination whose folder is missing is refused before anything is asked.
  auto nowhere = task(kFileRetrieve, remote("zelnet://1234/a"), fileUrl(home.path() + "/missing/a"));
  EXPECT_FALSE(nowhere->prepare());
}

TEST_F(FileTransferTaskTest, RequestsNameTheirFileAndArgument) {
  // "Rena" takes the destination's file name as the request's argument.
  auto rename = task(kFileRename, remote("zelnet://4000000000/dir/old.bin"), remote("zelnet://4000000000/dir/new.bin"));
  // The request is already there after prepare(); run() is not needed for it.
  ASSERT_TRUE(rename->prepare());
  EXPECT_EQ(request().packet.operation, kFileRename);
  // Beyond the signed 32-bit range, so an id read as a signed number would not survive.
  EXPECT_EQ(request().packet.header.receiver, 4000000000u);
  EXPECT_EQ(readText(request().packet.path), "dir/old.bin");
  // Just the last part of the destination's path, not "dir/new.bin".
  EXPECT_EQ(readText(request().packet.argument), "new.bin");

  FileRequester requester(kLink, &network);
  struct Case {
    const char* url;
    bool made;
    const char* argument;
  } cases[] = {
      {"zelnet://7/f?name", true, "name"},
      {"zelnet://7/f?a=b", true, "a=b"},
      {"zelnet://7/f", true, ""},
      {"zelnet://speaker/f", false, ""},  // the host must be a server id
  };
  for (const Case& c : cases) {
    FileRequestPacket record;
    // The text after "?" is taken whole: "a=b" is one argument, not a name with a value.
    EXPECT_EQ(requester.fillRequest(record, remote(c.url)), c.made) << c.url;
    // A refused record has no contents to rely on, so its argument is read only after a success.
    if (c.made) {
      EXPECT_EQ(readText(record.argument), c.argument) << c.url;
    }
  }
  FileRequestPacket record;
  const std::string longPath = "zelnet://7/" + std::string(300, 'p');
  EXPECT_FALSE(requester.fillRequest(record, remote(longPath.c_str())));  // cut, it would name another file

  // "Dele" ends with the result 1.
  auto remove = task(kFileDelete, remote("zelnet://7/gone.bin"), Url());
  ASSERT_TRUE(remove->prepare());
  ObjectReference<IAsyncOperation> done = remove->run(nullptr);
  deliver({chunkOf(kFileStatusLast, 0, 0, "")});
  EXPECT_EQ(done->getState(), IAsyncOperation::kCompleted);
  Variant result;
  done->getResult(result);
  EXPECT_EQ(result.asInt(), 1);
}

TEST_F(FileTransferTaskTest, ACancelledOperationEndsCancelledAndNeverCompleted) {
  FileRequester requester(kLink, &network);
  // Local references keep the sink and the completion handler alive for as long as the operation
  // may use them.
  auto sink = makeObject<MemoryStreamObject>();
  auto operation = requester.download(sink.get(), remote("zelnet://5/f"), false, 0);
  ASSERT_TRUE(operation);
  auto completions = makeObject<Completions>();
  operation->setCompletionHandler(completions.get());
  // The last chunk has arrived, but the manager has not finished yet.
  EXPECT_TRUE(request().callbacks->take(chunkOf(kFileStatusLast, 0, 2, "ok")));
  // Taking the last chunk does not complete the operation, finish() does. A cancel in between
  // therefore still wins, and it is settled within this call, without waiting for the manager.
  operation->cancel();
  EXPECT_EQ(network.cancels, 1);
  EXPECT_EQ(operation->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(completions->states, std::vector<int32_t>{IAsyncOperation::kCancelled});
  operation->cancel();  // once final, nothing
  EXPECT_EQ(completions->states.size(), 1u);
}

TEST_F(FileTransferTaskTest, CancellingTheBatchCancelsTheStoreUnderWay) {
  const std::string path = home.path() + "/big.bin";
  writeFile(path, std::string(50000, 'b'));
  auto batch = makeObject<BatchOperation>();
  auto store = task(kFileStore, fileUrl(path), remote("zelnet://1234/big.bin"));
  // The test never prepares or runs the store itself: the batch does both, and its run() returns
  // with the store under way.
  ASSERT_TRUE(batch->addTask(store.get()));
  ObjectReference<AsyncOperation> done = batch->run(nullptr);
  ASSERT_EQ(done->getState(), IAsyncOperation::kStarted);
  FileReplyPacket chunk{};
  // One chunk of thirteen (50000 / 4096, rounded up), so the cancel meets a store that has sent
  // something and has more to send.
  ASSERT_TRUE(request().callbacks->fill(chunk));
  // Passes from the batch to the store's operation and on to the network, which drops the request;
  // the checks below follow it through each of them.
  done->cancel();
  EXPECT_EQ(network.cancels, 1);
  EXPECT_TRUE(network.requests.empty());
  EXPECT_EQ(store->getOperation()->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(done->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(batch->getResult(), BatchOperation::kAborted);
}

TEST_F(FileTransferTaskTest, AReceiveIntoMemoryReservesRoomOnceAndNoMoreThanItsBound) {
  // The size a device announces is only its claim: a reply of empty chunks
  // announcing the largest file reserves nothing, and its data reserves at
  // most the bound; a small file's room is reserved once, at its first data.
  const std::string data(20000, 'l');
  struct Case {
    const char* what;
    uint32_t announced;
    std::string received;
    int32_t room;  // the block's size once data has arrived
  } cases[] = {
      {"announced as it is", uint32_t(data.size()), data, int32_t(data.size())},
      {"announced far beyond its data", FileRequestOperation::kMaxReceived, "abcdef",
       int32_t(FileRequestOperation::kMaxReserved)},
  };
  FileRequester requester(kLink, &network);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sink = makeObject<MemoryStreamObject>();
    auto listing = requester.request(kFileList, remote("zelnet://9/presets"), sink.get());
    ASSERT_TRUE(listing);
    // Kept apart from the request, since it is used until after the entry has been removed.
    IFileTransferCallbacks* callbacks = request().callbacks;
    // A reference to the sink's own block, so each getSize() below shows its size at that moment.
    const Core::IO::Buffer& block = sink->getStream().getBuffer();
    // Empty chunks at offset 0 that announce a size. Two of them, to show that repeating the claim
    // reserves nothing either.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(callbacks->take(chunkOf(kFileStatusMore, 0, c.announced, "")));
    EXPECT_EQ(block.getSize(), 0);
    // 20000 bytes make seven chunks, six of 3000 and one of 2000. The size checked after each must
    // be the same, which shows the room was made at the first and never grown.
    for (uint32_t at = 0; at < c.received.size(); at += 3000) {
      const std::string part = c.received.substr(at, 3000);
      const bool last = at + part.size() == c.received.size();
      // The honest transfer must have every chunk accepted. The other one may have its last chunk
      // refused, as it ends after 6 bytes of a far larger announcement, so its result is left open
      // here.
      ASSERT_TRUE(callbacks->take(chunkOf(last ? kFileStatusLast : kFileStatusMore, at, c.announced, part)) ||
                  c.announced != c.received.size());
      EXPECT_EQ(block.getSize(), c.room) << at;
    }
    // The stream's length follows the data received, not the room reserved.
    EXPECT_EQ(std::string(static_cast<const char*>(sink->getData()), size_t(sink->getLength())), c.received);
    // Removed by hand, otherwise TearDown would finish the same callbacks again.
    network.requests.pop_back();
    callbacks->finish();
    EXPECT_EQ(listing->getState(),
              c.announced == c.received.size() ? IAsyncOperation::kCompleted : IAsyncOperation::kFailed);
  }
}
