#pragma once

#include <memory>

#include "base/containers/vector.h"
#include "base/interpolators/interpolator.h"

namespace Core {

/** One entry of the interpolator class list. */
struct InterpolatorClass {
  /** Makes a new interpolator (owned by the caller), or null when memory is short. */
  using CreateFunction = Interpolator* (*)();

  const char* name = nullptr;  ///< lent, a literal
  CreateFunction create = nullptr;

  bool operator==(const InterpolatorClass& other) const noexcept {
    return name == other.name && create == other.create;
  }
};

/**
 * The interpolator classes by name.
 *
 * A list starts with "linear", "linrev", "log" and "zoom", in that order.
 * Further kinds are added by explicit registration at start-up from the code
 * that owns them (the application's curves never enter the simulator's list).
 * Lookup is by exact, case-sensitive name in registration order.
 */
class InterpolatorClassList {
 public:
  /** The process-wide list, created on first use (thread-safe) and kept until exit. */
  static InterpolatorClassList& instance();

  /** A list holding the four built-in kinds (tests make their own). */
  InterpolatorClassList();

  InterpolatorClassList(const InterpolatorClassList&) = delete;
  InterpolatorClassList& operator=(const InterpolatorClassList&) = delete;

  /**
   * Appends a class {name, create}; name is lent (a literal). False, adding
   * nothing, for a null or empty name, a null function or when the list
   * cannot grow.
   */
  [[nodiscard]] bool add(const char* name, InterpolatorClass::CreateFunction create);

  /**
   * A new interpolator of the first class with exactly this name, with its
   * name set to the class's name and in the state its class gives it.
   * Null for a null or empty name, an unknown name or when memory is short.
   */
  std::unique_ptr<Interpolator> createInterpolator(const char* name) const;

  int count() const noexcept { return classes.count(); }
  /** The entry at the index, or an empty entry when out of range. */
  InterpolatorClass at(int index) const { return classes.at(index); }

 private:
  Vector<InterpolatorClass> classes;
};

}  // namespace Core
