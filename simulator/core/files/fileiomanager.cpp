/*
 * Runs file loads and saves as tasks and brings their results back through a list of entries. A
 * task puts its outcome into its entry and marks it done as the last step; dispatchCompletions
 * later calls the handlers of finished entries and deletes them. The done flag is the hand-over
 * between the worker thread and the main thread: before it the task uses the entry, after it the
 * dispatcher may free it.
 */
#include "simulator/core/files/fileiomanager.h"

#include <cstdio>
#include <cstring>

#include "base/io/memorystream.h"

namespace Core {
namespace Portable {

static void copyPath(char* destination, const char* path) {
  // strncpy writes no terminator when the path fills the whole count, so the next line adds one;
  // longer paths are cut.
  std::strncpy(destination, path ? path : "", FileIOManager::kMaxPath);
  destination[FileIOManager::kMaxPath] = 0;
}

//************************************************************************************************
// FileIOManager::NotifyEntry
//************************************************************************************************

FileIOManager::NotifyEntry::NotifyEntry(int kind, const char* path, FileIOCompletionHandler* handler)
    : kind(kind), handler(handler), stream(nullptr), done(0), failedFlag(0) {
  copyPath(this->path, path);
}

FileIOManager::NotifyEntry::~NotifyEntry() {
  // The entry owns both, so a loaded stream lives only until its entry is deleted after the
  // callback.
  delete stream;
  delete handler;
}

void FileIOManager::NotifyEntry::markDone(bool failure) {
  // The failure is stored before the done flag, so a thread that sees done through an acquire load
  // also sees the failure and the stream.
  if (failure) failedFlag.store(1, std::memory_order_release);
  done.store(1, std::memory_order_release);
}

//************************************************************************************************
// FileIOManager tasks
//************************************************************************************************

FileIOManager::LoadTask::LoadTask(Worker& worker, int mode, NotifyEntry* entry)
    : worker(worker), mode(mode), entry(entry) {}

void FileIOManager::LoadTask::run() {
  if (entry == nullptr) return;
  Core::IO::MemoryStream* stream = worker.load(entry->path, mode, 0);
  entry->stream = stream;
  // This call must come before markDone, since afterwards the main thread may delete the handler,
  // the stream and the entry.
  if (stream && entry->handler) entry->handler->loadedOnWorker(stream, entry->path);
  entry->markDone(stream == nullptr);
}

FileIOManager::SaveTask::SaveTask(Worker& worker, const char* path, int mode, NotifyEntry* entry)
    : worker(worker), mode(mode), entry(entry) {
  copyPath(this->path, path);
}

void FileIOManager::SaveTask::finished(bool ok) {
  // With an entry the result waits for dispatchCompletions; without one nobody is told, so a
  // failure is printed here and a success stays silent.
  if (entry)
    entry->markDone(!ok);
  else if (!ok) {
    std::printf("Save file \"%s\" failed\n", path);
    std::fflush(stdout);
  }
}

FileIOManager::DataSaveTask::DataSaveTask(Worker& worker, const char* path, int mode, NotifyEntry* entry,
                                          Core::IO::MemoryStream* stream)
    : SaveTask(worker, path, mode, entry), stream(stream) {}

// The task owns the data to be written and frees it whether or not it ever ran.
FileIOManager::DataSaveTask::~DataSaveTask() { delete stream; }

// A null stream counts as a failed save and never reaches the worker.
void FileIOManager::DataSaveTask::run() { finished(stream != nullptr && worker.save(path, stream, mode)); }

//************************************************************************************************
// FileIOManager
//************************************************************************************************

FileIOManager& FileIOManager::instance() {
  static FileIOManager manager;
  return manager;
}

FileIOManager::FileIOManager() : worker(new Worker) {}

FileIOManager::~FileIOManager() {
  // Tasks point at entries: no task may run once the entries are gone.
  // A worker that does not stop in time is left to end on its own.
  (void)worker->stop();
  delete worker;
  while (NotifyEntry* entry = notifyList.removeFirst()) delete entry;
}

FileIOManager::NotifyEntry* FileIOManager::addNotify(int kind, const char* path, FileIOCompletionHandler* handler) {
  NotifyEntry* entry = new NotifyEntry(kind, path, handler);
  notifyList.append(entry);
  return entry;
}

int FileIOManager::dispatchCompletions() {
  int dispatched = 0;
  NotifyEntry* entry = notifyList.getFirst();
  while (entry) {
    // Read before the callbacks, because the entry is unlinked and deleted below.
    NotifyEntry* next = Core::IntrusiveLinkedList<NotifyEntry>::getNext(entry);
    // Unfinished entries stay in the list for a later call, so a slow request does not hold back
    // those behind it.
    if (entry->isDone()) {
      if (entry->hasFailed()) {
        std::printf("%s file \"%s\" failed\n", entry->kind == kLoad ? "Load" : "Save", entry->path);
        std::fflush(stdout);
        if (entry->handler) entry->handler->failed();
      } else if (entry->handler) {
        if (entry->kind == kLoad)
          entry->handler->loadCompleted(entry->stream, entry->path);
        else
          entry->handler->saveCompleted(entry->path);
      }
      notifyList.remove(entry);
      delete entry;
      // Failed requests are counted as well.
      dispatched++;
    }
    entry = next;
  }
  return dispatched;
}

}  // namespace Portable
}  // namespace Core
