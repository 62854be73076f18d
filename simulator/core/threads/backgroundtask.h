#pragma once

#include "simulator/core/threads/intrusivelinkedlist.h"

namespace Core {
namespace Portable {

/** One piece of work for a BackgroundWorker. It sits in the worker's queue by
    its own links; the worker owns it from enqueue() until it has run (then it
    is deleted) or until stop() deletes it unrun. run() is called on the
    worker's thread and must not throw. */
class BackgroundTask : public Core::IntrusiveLink {
 public:
  BackgroundTask() = default;
  virtual ~BackgroundTask() = default;
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  /** The work, on the worker's thread. */
  virtual void run() = 0;
};

}  // namespace Portable
}  // namespace Core
