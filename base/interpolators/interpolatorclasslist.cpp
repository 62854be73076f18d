/*
 * Creates interpolators by class name. Each entry pairs a name with a creating function, which the
 * make template supplies for the built-ins; createInterpolator runs the first match and hands the
 * object to the caller.
 */
#include "base/interpolators/interpolatorclasslist.h"

#include <cstring>
#include <new>

#include "base/interpolators/linearinterpolator.h"
#include "base/interpolators/linearreverseinterpolator.h"
#include "base/interpolators/loginterpolator.h"
#include "base/interpolators/zoominterpolator.h"

namespace Core {

namespace {

template <typename T>
Interpolator* make() {
  // A failed allocation gives null, which createInterpolator passes on.
  return new (std::nothrow) T();
}

}  // namespace

InterpolatorClassList& InterpolatorClassList::instance() {
  static InterpolatorClassList list;
  return list;
}

InterpolatorClassList::InterpolatorClassList() : classes(5) {
  // The list starts with room for the built-ins.
  (void)add("linear", &make<LinearInterpolator>);
  (void)add("linrev", &make<LinearReverseInterpolator>);
  (void)add("log", &make<LogInterpolator>);
  (void)add("zoom", &make<ZoomInterpolator>);
}

bool InterpolatorClassList::add(const char* name, InterpolatorClass::CreateFunction create) {
  if (!name || !*name || !create) return false;
  return classes.add(InterpolatorClass{name, create});
}

std::unique_ptr<Interpolator> InterpolatorClassList::createInterpolator(const char* name) const {
  if (!name || !*name) return nullptr;
  for (const InterpolatorClass& c : classes) {
    if (std::strcmp(c.name, name) == 0) {
      std::unique_ptr<Interpolator> result(c.create());
      // The name comes from the entry, not from the argument, so the caller's text need not
      // outlive the object.
      if (result) result->setName(c.name);
      return result;
    }
  }
  return nullptr;
}

}  // namespace Core
