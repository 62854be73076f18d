/*
 * Turns a curve name into a new curve: registered entries are tried in the order they were added,
 * then the interpolator classes. Either way the new object's first count passes to the returned
 * reference, so nothing is retained twice.
 */
#include "params/curves/paramcurveregistry.h"

#include <new>

#include "base/interpolators/interpolatorclasslist.h"
#include "params/curves/interpolatorcurve.h"

ParamCurveRegistry& ParamCurveRegistry::instance() {
  static ParamCurveRegistry registry(Core::InterpolatorClassList::instance());
  return registry;
}

ParamCurveRegistry::ParamCurveRegistry(const Core::InterpolatorClassList& classes) : entries_(5), classes_(classes) {}

bool ParamCurveRegistry::registerCurve(const char* name, CreateFunction create) {
  if (!name || !*name || !create) return false;
  Entry entry;
  entry.name = CString(name);
  if (entry.name.isEmpty()) return false;  // the copy failed
  entry.create = create;
  // Duplicate names are accepted, but createCurve stops at the first match and never reaches the
  // later entry.
  return entries_.add(entry);
}

// A matching entry settles the result: if its function answers null, the interpolator classes are
// not tried.
ObjectReference<IParamCurve> ParamCurveRegistry::createCurve(const char* name) const {
  if (!name || !*name) return nullptr;
  for (int32_t i = 0; i < entries_.count(); ++i)
    if (entries_[i].name == name) return adoptReference(entries_[i].create());
  std::unique_ptr<Core::Interpolator> interpolator = classes_.createInterpolator(name);
  if (!interpolator) return nullptr;
  InterpolatorCurve* curve = new (std::nothrow) InterpolatorCurve(std::move(interpolator));
  return adoptReference(curve ? curve->asCurve() : nullptr);
}

const ParamCurveRegistry::Entry& ParamCurveRegistry::at(int32_t index) const {
  // Static, so the returned reference stays valid after the call.
  static const Entry kEmpty;
  if (index < 0 || index >= entries_.count()) return kEmpty;
  return entries_[index];
}
