#pragma once

#include <atomic>
#include <cstdint>

class Object;

/// The stand-in an Object leaves for those who watch it without owning it
/// (GuardedReference): it outlives the object and answers null once the
/// object has begun to die. Counted on its own: the object holds one
/// reference until its destructor, each GuardedReference one more.
/// Read and cleared on the thread that frees the object (the GUI thread
/// for the objects watched this way).
class ObjectGuard {
 public:
  explicit ObjectGuard(Object* object) : object_(object) {}
  ObjectGuard(const ObjectGuard&) = delete;
  ObjectGuard& operator=(const ObjectGuard&) = delete;

  /// Atomic +1; answers the new count.
  int32_t retain() { return count_.fetch_add(1) + 1; }
  /// Atomic -1; the guard is deleted at zero (answers 0).
  int32_t release();

  /// The object (lent) while it lives and is not dying (Unknown::isDying),
  /// else null.
  Object* get() const;
  /// The object is going: get() answers null from now on.
  void clear() { object_.store(nullptr); }

 private:
  ~ObjectGuard() = default;
  std::atomic<int32_t> count_{1};
  std::atomic<Object*> object_;
};
