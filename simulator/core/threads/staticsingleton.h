#pragma once

namespace Core {
namespace Portable {

/** Base of a process-wide object that lives in a function-local static:
    created on the first call of instance() (thread-safe) and destroyed at
    exit, after every object created later. T needs a default constructor
    reachable from StaticSingleton<T>. */
template <class T>
class StaticSingleton {
 public:
  /** The single instance (lent; never null). */
  static T& instance() {
    static T theInstance;
    return theInstance;
  }
};

}  // namespace Portable
}  // namespace Core
