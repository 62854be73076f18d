#pragma once

#include <atomic>
#include <cstdint>

#include "simulator/core/files/fileiocompletionhandler.h"
#include "simulator/core/files/filestoragecontext.h"
#include "simulator/core/threads/backgroundworker.h"
#include "simulator/core/threads/intrusivelinkedlist.h"

namespace Core {
namespace IO {
class MemoryStream;
}

namespace Portable {

/** Background file loads and saves: tasks run on one low-priority worker
    thread; their completion reaches the main thread through a notify list
    that the main loop drains with dispatchCompletions().

    Typical use, all on the main thread:
        FileIOManager& io = FileIOManager::instance();
        NotifyEntry* entry = io.addNotify(FileIOManager::kLoad, path, new MyHandler);
        io.getWorker().enqueue(new FileIOManager::LoadTask(io.getWorker(), FileStorageContext::kPlain, entry));
        ... every pass: io.dispatchCompletions();
    The entry must be added before its task is queued. */
class FileIOManager {
 public:
  enum Kind { kLoad = 0, kSave = 1 };
  static constexpr int kMaxPath = 255;

  /** One request's report to the main thread. Created by addNotify() and
      freed by dispatchCompletions(), both on the main thread; the worker
      only fills the stream (loads) and then marks the entry done. */
  class NotifyEntry : public Core::IntrusiveLink {
   public:
    int32_t kind;  ///< kLoad or kSave
    char path[kMaxPath + 1];
    FileIOCompletionHandler* handler;  ///< owned, may be null
    Core::IO::MemoryStream* stream;    ///< owned, loads only; null when nothing was read

    /** Worker side: marks the request finished. Publishes the stream
        written before it (release). */
    void markDone(bool failure);
    /** Main side: whether the request has finished (acquire). */
    bool isDone() const { return done.load(std::memory_order_acquire) != 0; }
    bool hasFailed() const { return failedFlag.load(std::memory_order_acquire) != 0; }

   private:
    friend class FileIOManager;
    NotifyEntry(int kind, const char* path, FileIOCompletionHandler* handler);
    ~NotifyEntry();
    std::atomic<uint8_t> done;
    std::atomic<uint8_t> failedFlag;
  };

  /** The file worker: a background worker of the lowest priority that is
      also the storage context its tasks use (only its thread uses it). */
  class Worker : public BackgroundWorker, public FileStorageContext::Implementation {
   public:
    Worker() : BackgroundWorker(0) {}
  };

  /** Loads entry->path with mode through the worker's context into the
      entry's stream, calls the handler's loadedOnWorker, and marks the entry
      done, or failed when the file could not be read. entry may be null (the
      result is then dropped). The entry is lent and must stay until done. */
  class LoadTask : public BackgroundTask {
   public:
    LoadTask(Worker& worker, int mode, NotifyEntry* entry);
    void run() override;

   protected:
    Worker& worker;
    int mode;
    NotifyEntry* entry;
  };

  /** Base of the save tasks: a path (cut to 255 characters), a mode and the
      entry to report to (lent, may be null). */
  class SaveTask : public BackgroundTask {
   public:
    SaveTask(Worker& worker, const char* path, int mode, NotifyEntry* entry);

   protected:
    Worker& worker;
    char path[kMaxPath + 1];
    int mode;
    NotifyEntry* entry;
    /** Reports the result: marks the entry done or failed; without an entry
        a failure is reported on the console. */
    void finished(bool ok);
  };

  /** Saves a memory stream (owned by the task, deleted with it) to the path
      with the mode; a failed save marks the entry failed and keeps the
      previous file. */
  class DataSaveTask : public SaveTask {
   public:
    DataSaveTask(Worker& worker, const char* path, int mode, NotifyEntry* entry, Core::IO::MemoryStream* stream);
    ~DataSaveTask() override;
    void run() override;

   private:
    Core::IO::MemoryStream* stream;
  };

  /** The process's manager (created on first use). */
  static FileIOManager& instance();

  FileIOManager();
  /** Stops the worker if it still runs, then frees the entries left (their
      handlers are not called). */
  ~FileIOManager();
  FileIOManager(const FileIOManager&) = delete;
  FileIOManager& operator=(const FileIOManager&) = delete;

  /** The worker (owned by the manager). */
  Worker& getWorker() { return *worker; }

  /** Main thread: appends a new entry for a request about to be queued and
      returns it (owned by the list). The path is cut to 255 characters;
      handler (may be null) is taken over. */
  [[nodiscard]] NotifyEntry* addNotify(int kind, const char* path, FileIOCompletionHandler* handler);

  /** Main thread, once per pass: for every finished entry in order, calls
      failed() (and reports the failure on the console) or loadCompleted /
      saveCompleted, then frees the entry with its stream and handler.
      Entries not yet finished stay in place. Answers how many were
      dispatched. */
  int dispatchCompletions();

  /** Number of entries waiting to be dispatched. */
  int countPending() const { return notifyList.count(); }

 private:
  Worker* worker;
  Core::IntrusiveLinkedList<NotifyEntry> notifyList;
};

}  // namespace Portable
}  // namespace Core
