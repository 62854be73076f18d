#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/curves/iparamcurve.h"

namespace Core {
class InterpolatorClassList;
}

/// The named parameter curves. Lookup falls back to the interpolator classes:
/// a name that no entry carries but an interpolator class does gives an
/// InterpolatorCurve over a new interpolator of that class.
///
/// Entries are appended at start-up by the libraries' registration functions
/// and never removed. GUI thread only.
class ParamCurveRegistry {
 public:
  /// Makes a new curve (count 1, owned by the caller), or null when memory is
  /// short.
  using CreateFunction = IParamCurve* (*)();

  struct Entry {
    CString name;  ///< owned copy
    CreateFunction create = nullptr;
    bool operator==(const Entry& other) const { return name == other.name && create == other.create; }
  };

  /// The process-wide registry, made on first use (thread-safe), kept until
  /// exit. Its fallback is Core::InterpolatorClassList::instance().
  static ParamCurveRegistry& instance();

  /// An empty registry falling back to classes (lent, must outlive it); the
  /// process uses instance(), tests make their own.
  explicit ParamCurveRegistry(const Core::InterpolatorClassList& classes);
  ParamCurveRegistry(const ParamCurveRegistry&) = delete;
  ParamCurveRegistry& operator=(const ParamCurveRegistry&) = delete;

  /// Appends {copy of name, create}. False, adding nothing, for an empty name,
  /// a null function, or when the list cannot grow.
  bool registerCurve(const char* name, CreateFunction create);

  /// A new curve for name: the first entry
  /// with exactly that name (case-sensitive) creates it; else an interpolator
  /// class of that name gives an InterpolatorCurve; else null (also for a
  /// null or empty name and when memory is short).
  [[nodiscard]] ObjectReference<IParamCurve> createCurve(const char* name) const;

  int32_t count() const { return entries_.count(); }
  /// The entry at index, or a shared empty entry (no name, no function)
  /// outside the list. Lent.
  const Entry& at(int32_t index) const;

 private:
  Core::Vector<Entry> entries_;
  const Core::InterpolatorClassList& classes_;
};
