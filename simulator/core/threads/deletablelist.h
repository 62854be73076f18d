#pragma once

#include <mutex>

#include "base/containers/vector.h"
#include "simulator/core/threads/staticsingleton.h"

namespace Core {
namespace Portable {

/** Base of an object that the process's DeletableList may delete at exit. */
class Deletable {
 public:
  virtual ~Deletable() = default;
};

/** The process's list of heap singletons. At exit it deletes them in the
    order in which they were added (first added, first deleted), so a
    singleton may rely on the ones added before it while it is destroyed. */
class DeletableList : public StaticSingleton<DeletableList> {
 public:
  DeletableList() : objects(5) {}
  /** Deletes every object still in the list, first added first. */
  ~DeletableList();
  DeletableList(const DeletableList&) = delete;
  DeletableList& operator=(const DeletableList&) = delete;

  /** Takes over object (deleted at exit or by deleteAll()). Null, an
      object already in the list, or no memory to grow the list is refused
      (false; the object is then not taken over). */
  [[nodiscard]] bool add(Deletable* object);

  /** Forgets object without deleting it (for a singleton that is deleted
      early). False when it is not in the list. */
  bool remove(Deletable* object);

  /** Deletes every object, first added first, and empties the list. */
  void deleteAll();

  int count();

 private:
  std::mutex lock;
  Core::Vector<Deletable*> objects;
};

}  // namespace Portable
}  // namespace Core
