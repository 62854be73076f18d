/*
 * Keeps a mutex-guarded list of owned objects and deletes them from the front; add() refuses
 * duplicates, since an object listed twice would be deleted twice.
 */
#include "simulator/core/threads/deletablelist.h"

namespace Core {
namespace Portable {

DeletableList::~DeletableList() { deleteAll(); }

bool DeletableList::add(Deletable* object) {
  if (object == nullptr) return false;
  std::lock_guard<std::mutex> guard(lock);
  if (objects.contains(object)) return false;
  return objects.add(object);
}

bool DeletableList::remove(Deletable* object) {
  std::lock_guard<std::mutex> guard(lock);
  return objects.remove(object);
}

void DeletableList::deleteAll() {
  // Take the list first: a destructor may remove itself (or add) meanwhile.
  for (;;) {
    Deletable* object = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock);
      if (objects.isEmpty()) return;
      object = objects.first();
      objects.removeAt(0);
    }
    // Runs with the mutex released, since std::mutex is not recursive and the destructor may call
    // remove(), which then finds nothing and answers false.
    delete object;
  }
}

int DeletableList::count() {
  std::lock_guard<std::mutex> guard(lock);
  return objects.count();
}

}  // namespace Portable
}  // namespace Core
