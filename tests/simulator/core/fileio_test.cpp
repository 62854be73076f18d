/*
 * These tests check that files are read and written whole or not at all, directly, through a
 * storage context that can compress, and through a manager with a worker queue. The direct tests
 * compare returned streams, bytes on disk and inodes inside a fresh temporary folder. The manager
 * tests register a notify entry for each operation, pass it to a queued task or mark it done by
 * hand, and then dispatch. Handlers write into a shared log, and what it holds after dispatching
 * shows which callbacks ran and in what order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/io/memorystream.h"
#include "simulator/core/files/fileiomanager.h"
#include "simulator/core/files/filestoragecontext.h"
#include "simulator/core/files/filestream.h"
#include "tempfolder.h"

using namespace Core::Portable;
using Core::IO::MemoryStream;

namespace {

std::string textOf(const MemoryStream* stream) {
  // The length is passed explicitly so that NUL bytes inside the data survive; a plain C string
  // conversion would stop at the first one.
  return std::string(static_cast<const char*>(stream->getData()), stream->getLength());
}

// The caller owns the returned stream. It is not rewound after the write, so the save functions
// have to take the whole content whatever the current position is.
MemoryStream* streamWith(const std::string& text) {
  MemoryStream* stream = new MemoryStream;
  stream->write(text.data(), static_cast<int>(text.size()));
  return stream;
}

// Shared by reference among the handlers of a test, so the order of events across different
// handlers can be compared. The vector has no lock and is filled by the callbacks made while
// dispatching; the worker callback touches just the atomic counter.
struct Calls {
  std::vector<std::string> events;
  std::atomic<int> onWorker{0};
};

class RecordingHandler : public FileIOCompletionHandler {
 public:
  explicit RecordingHandler(Calls& calls, const char* tag) : calls(calls), tag(tag) {}
  void saveCompleted(const char* path) override { calls.events.push_back(tag + " saved " + path); }
  void loadCompleted(MemoryStream* stream, const char* path) override {
    // A null stream is logged as the text "null", so it can be told apart from an empty one, which
    // gives "[]".
    calls.events.push_back(tag + " loaded " + path + " [" + (stream ? textOf(stream) : "null") + "]");
  }
  void loadedOnWorker(MemoryStream*, const char*) override { calls.onWorker++; }
  void failed() override { calls.events.push_back(tag + " failed"); }
  Calls& calls;
  std::string tag;
};

// Waits for the worker by polling: up to 500 rounds with a 10 ms sleep each, so about 5 seconds
// before it gives up. Returning false lets a stuck task fail the test instead of hanging it.
bool dispatchAll(FileIOManager& manager) {
  for (int i = 0; i < 500 && manager.countPending() > 0; i++) {
    manager.dispatchCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return manager.countPending() == 0;
}

}  // namespace

TEST(FileIO, ReadAndWriteWholeFiles) {
  TempFolder folder;
  std::string path = folder.file("data.bin");

  EXPECT_EQ(readFile(path.c_str()), nullptr);  // missing
  EXPECT_EQ(readFile(""), nullptr);

  // An empty file is a successful read: the result is a stream of length 0, while null is kept for
  // failure.
  TempFolder::write(path, "");
  MemoryStream* empty = readFile(path.c_str());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getLength(), 0);
  delete empty;

  std::string content(100000, 'x');
  // A NUL at index 5 would cut the content to 5 bytes if any step treated it as a C string.
  content[5] = '\0';
  MemoryStream* source = streamWith(content);
  ASSERT_TRUE(writeFile(path.c_str(), source));
  delete source;
  MemoryStream* back = readFile(path.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(textOf(back), content);
  EXPECT_EQ(back->tell(), 0);
  // Sized to the file at once, not grown block by block while reading.
  EXPECT_EQ(back->getBuffer().getSize(), static_cast<int>(content.size()));
  delete back;
  EXPECT_EQ(TempFolder::countHidden(folder.path), 0);  // no temporary file left

  // A file beyond the size limit is not read.
  FILE* big = std::fopen(folder.file("big").c_str(), "wb");
  ASSERT_NE(big, nullptr);
  // Seeking to the limit and writing a single byte gives a file of kMaxFileSize + 1 bytes, just
  // over the limit, without writing all the data before it.
  std::fseek(big, kMaxFileSize, SEEK_SET);
  std::fputc(1, big);
  std::fclose(big);
  EXPECT_EQ(readFile(folder.file("big").c_str()), nullptr);
}

TEST(FileIO, FailedWriteKeepsTheOldFile) {
  TempFolder folder;
  std::string path = folder.file("keep.settings");
  TempFolder::write(path, "old content");

  // The new content cannot be written completely.
  MemoryStream* big = streamWith(std::string(64 * 1024, 'n'));
  {
    // The limit of 1000 bytes is far below the 65536 bytes of new content, so writing starts but
    // cannot finish. The block keeps the limit to these two attempts.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(writeFile(path.c_str(), big));
    EXPECT_FALSE(FileStorageContext::Implementation::getShared().save(path.c_str(), big, FileStorageContext::kPlain));
  }
  EXPECT_EQ(TempFolder::read(path), "old content");
  // A failed write must also clean up its partial temporary file, not just spare the target.
  EXPECT_EQ(TempFolder::countHidden(folder.path), 0);

  // The folder cannot hold files: its "parent" is a regular file.
  std::string blocked = folder.file("keep.settings/inner.settings");
  EXPECT_FALSE(writeFile(blocked.c_str(), big));
  EXPECT_FALSE(
      FileStorageContext::Implementation::getShared().save(blocked.c_str(), big, FileStorageContext::kDeflate));
  EXPECT_EQ(TempFolder::read(path), "old content");
  delete big;
}

// A save that would write what the file already holds leaves the file
// alone: a replacement always gets a new inode (the temporary file is made
// while the old one still exists), so an unchanged inode proves no write.
TEST(FileIO, ASaveOfWhatTheFileHoldsWritesNothing) {
  TempFolder folder;
  const std::string path = folder.file("same.settings");
  auto inodeOf = [&path] {
    struct stat status {};
    // Gives 0 when the file cannot be examined, so the inode is read after a save that is asserted
    // to have worked.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : ino_t(0);
  };
  FileStorageContext::Implementation context;
  struct Case {
    const char* name;
    FileStorageContext::Mode mode;
  };
  // Both modes are tried because with deflate the bytes on disk differ from those in the stream,
  // yet a repeated save must still be recognised as unchanged.
  for (const Case& c : {Case{"plain", FileStorageContext::kPlain}, Case{"deflate", FileStorageContext::kDeflate}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MemoryStream> first(streamWith("{\"volume\": -3.5}"));
    ASSERT_TRUE(context.save(path.c_str(), first.get(), c.mode));
    const ino_t written = inodeOf();
    const std::string bytes = TempFolder::read(path);

    ASSERT_TRUE(context.save(path.c_str(), first.get(), c.mode));
    EXPECT_EQ(inodeOf(), written);
    EXPECT_EQ(TempFolder::read(path), bytes);

    // Other content, and the same content with more after it, are written.
    for (const char* other : {"{\"volume\": -4.5}", "{\"volume\": -3.5}\n"}) {
      std::unique_ptr<MemoryStream> changed(streamWith(other));
      // Read again in each round, since the previous round has already replaced the file. The
      // first replacement text has the same 16 bytes of length as the original and differs in one
      // digit, so comparing sizes alone would miss it.
      const ino_t before = inodeOf();
      ASSERT_TRUE(context.save(path.c_str(), changed.get(), c.mode));
      EXPECT_NE(inodeOf(), before) << other;
    }
    EXPECT_EQ(TempFolder::countHidden(folder.path), 0);
  }
  // A file cut short by another program is replaced whole.
  std::unique_ptr<MemoryStream> full(streamWith("complete content"));
  ASSERT_TRUE(writeFile(path.c_str(), full.get()));
  // "complete" is the first 8 bytes of the 16 to be written. The next write must notice the
  // missing rest by looking at the file; matching only the common part, or remembering the last
  // write, would wrongly skip it.
  TempFolder::write(path, "complete");
  ASSERT_TRUE(writeFile(path.c_str(), full.get()));
  EXPECT_EQ(TempFolder::read(path), "complete content");
}

TEST(FileIO, StorageContextCompressesOnTheWay) {
  TempFolder folder;
  std::string path = folder.file("packed.zz");
  std::string text;
  for (int i = 0; i < 5000; i++) text += "line " + std::to_string(i) + "\n";
  MemoryStream* source = streamWith(text);
  FileStorageContext::Implementation context;
  ASSERT_TRUE(context.save(path.c_str(), source, FileStorageContext::kDeflate));

  // The file is a zlib stream that the system's zlib reads back.
  std::string packed = TempFolder::read(path);
  // The 16 spare bytes leave room for output longer than expected, which then shows up as a size
  // mismatch. uncompress takes the capacity in unpackedSize and replaces it with the real length.
  std::vector<unsigned char> unpacked(text.size() + 16);
  uLongf unpackedSize = unpacked.size();
  ASSERT_EQ(uncompress(unpacked.data(), &unpackedSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
            Z_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(unpacked.data()), unpackedSize), text);

  MemoryStream* inflated = context.load(path.c_str(), FileStorageContext::kInflate, static_cast<int>(text.size()));
  ASSERT_NE(inflated, nullptr);
  EXPECT_EQ(textOf(inflated), text);
  EXPECT_EQ(inflated->tell(), 0);
  delete inflated;

  // A plain load does no decoding, so it returns the compressed bytes exactly as stored.
  MemoryStream* plain = context.load(path.c_str(), FileStorageContext::kPlain, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(textOf(plain), packed);
  delete plain;

  // A mode of 7 is refused in both directions, with null from load and false from save.
  EXPECT_EQ(context.load(path.c_str(), 7, 0), nullptr);
  EXPECT_FALSE(context.save(path.c_str(), source, 7));
  // Plain text read as a compressed file fails cleanly.
  TempFolder::write(folder.file("plain.txt"), "not compressed");
  EXPECT_EQ(context.load(folder.file("plain.txt").c_str(), FileStorageContext::kInflate, 0), nullptr);
  delete source;
}

TEST(FileIOManager, ReportsCompletionsInOrderOnTheMainThread) {
  TempFolder folder;
  FileIOManager manager;
  FileIOManager::Worker& worker = manager.getWorker();
  Calls calls;
  std::string first = folder.file("first.settings"), second = folder.file("second.settings");

  // Two saves back to back, then a load of the first file.
  EXPECT_TRUE(worker.enqueue(new FileIOManager::DataSaveTask(
      worker, first.c_str(), FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kSave, first.c_str(), new RecordingHandler(calls, "A")), streamWith("one"))));
  EXPECT_TRUE(worker.enqueue(new FileIOManager::DataSaveTask(
      worker, second.c_str(), FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kSave, second.c_str(), new RecordingHandler(calls, "B")), streamWith("two"))));
  // The load task is given no path of its own; the path comes with its notify entry. It can find
  // "one" only if the first save has finished, so this also checks that tasks run in queue order.
  EXPECT_TRUE(worker.enqueue(new FileIOManager::LoadTask(
      worker, FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kLoad, first.c_str(), new RecordingHandler(calls, "C")))));
  EXPECT_TRUE(calls.events.empty());  // nothing is reported before the main loop dispatches
  ASSERT_TRUE(dispatchAll(manager));
  EXPECT_EQ(calls.events,
            (std::vector<std::string>{"A saved " + first, "B saved " + second, "C loaded " + first + " [one]"}));
  // Only the load reaches the worker callback; the two saves do not add to the count.
  EXPECT_EQ(calls.onWorker, 1);
  EXPECT_TRUE(worker.stop());
}

TEST(FileIOManager, FailedLoadsAndSavesAreReportedAsFailed) {
  TempFolder folder;
  FileIOManager manager;
  FileIOManager::Worker& worker = manager.getWorker();
  Calls calls;
  std::string missing = folder.file("missing.settings");
  // Cannot be created, because "file" is made a regular file below and so cannot serve as a
  // folder.
  std::string blocked = folder.file("file/inside.settings");
  TempFolder::write(folder.file("file"), "a regular file");

  EXPECT_TRUE(worker.enqueue(new FileIOManager::LoadTask(
      worker, FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kLoad, missing.c_str(), new RecordingHandler(calls, "load")))));
  EXPECT_TRUE(worker.enqueue(new FileIOManager::DataSaveTask(
      worker, blocked.c_str(), FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kSave, blocked.c_str(), new RecordingHandler(calls, "save")), streamWith("x"))));
  // An entry without a handler is freed all the same.
  EXPECT_TRUE(worker.enqueue(new FileIOManager::DataSaveTask(
      worker, blocked.c_str(), FileStorageContext::kPlain,
      manager.addNotify(FileIOManager::kSave, blocked.c_str(), nullptr), streamWith("x"))));
  // Capturing starts after the tasks are queued, so the messages checked below have to be printed
  // during dispatching, not by the worker as soon as a task fails.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(dispatchAll(manager));
  std::string console = testing::internal::GetCapturedStdout();
  // Three operations fail but two events appear, as the entry without a handler has nobody to
  // tell. It still has to leave the pending list, or dispatchAll would time out.
  EXPECT_EQ(calls.events, (std::vector<std::string>{"load failed", "save failed"}));
  EXPECT_EQ(calls.onWorker, 0);
  EXPECT_NE(console.find("Load file \"" + missing + "\" failed"), std::string::npos);
  EXPECT_NE(console.find("Save file \"" + blocked + "\" failed"), std::string::npos);
  EXPECT_TRUE(worker.stop());
}

// No task is queued here: entries are marked done by hand, which fixes the order of completion
// without depending on thread timing.
TEST(FileIOManager, EntriesNotDoneStayInPlace) {
  TempFolder folder;
  FileIOManager manager;
  Calls calls;
  FileIOManager::NotifyEntry* early =
      manager.addNotify(FileIOManager::kSave, "early", new RecordingHandler(calls, "early"));
  FileIOManager::NotifyEntry* late =
      manager.addNotify(FileIOManager::kSave, "late", new RecordingHandler(calls, "late"));
  // Passing false reports success, so the handler gets saveCompleted and not failed. The later
  // entry finishes first and must not wait for the earlier one.
  late->markDone(false);
  // The return value counts the entries completed by this call, here 1 of the 2 registered.
  EXPECT_EQ(manager.dispatchCompletions(), 1);
  EXPECT_EQ(calls.events, std::vector<std::string>{"late saved late"});
  EXPECT_EQ(manager.countPending(), 1);
  early->markDone(false);
  EXPECT_EQ(manager.dispatchCompletions(), 1);
  EXPECT_EQ(manager.countPending(), 0);

  // Entries never finished are freed with the manager, their handlers uncalled.
  EXPECT_NE(manager.addNotify(FileIOManager::kLoad, "never", new RecordingHandler(calls, "never")), nullptr);
  EXPECT_EQ(calls.events.size(), 2u);

  // Paths are cut to 255 characters.
  std::string longPath(400, 'p');
  FileIOManager::NotifyEntry* entry = manager.addNotify(FileIOManager::kSave, longPath.c_str(), nullptr);
  // Of the 400 characters the first 255 remain, and the stored path must still end in a NUL for
  // this conversion to stop there.
  EXPECT_EQ(std::string(entry->path), longPath.substr(0, 255));
}
