#pragma once

namespace Core {
namespace IO {
class MemoryStream;
}

namespace Portable {

/** Callbacks of one background file request. Every operation does nothing by
    default. The notify entry of the request owns the handler and deletes it
    after the last call. */
class FileIOCompletionHandler {
 public:
  virtual ~FileIOCompletionHandler() = default;

  /** On the main thread: the file at path was written completely. */
  virtual void saveCompleted(const char* /*path*/) {}

  /** On the main thread: the file at path was read into stream (lent; it is
      deleted right after the call). */
  virtual void loadCompleted(Core::IO::MemoryStream* /*stream*/, const char* /*path*/) {}

  /** On the worker thread, as soon as a load has read stream (lent, never
      null) and before the request counts as done. */
  virtual void loadedOnWorker(Core::IO::MemoryStream* /*stream*/, const char* /*path*/) {}

  /** On the main thread: the load or save failed (nothing or not all was
      read or written; a failed save leaves the previous file in place). */
  virtual void failed() {}
};

}  // namespace Portable
}  // namespace Core
