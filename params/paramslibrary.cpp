/*
 * Fills the process-wide registries through which classes, interpolators and curves are made by
 * name. registerLibrary runs the steps in order, core library first and components last; the
 * helpers above it are the factories whose addresses go into the lists. Those factories answer
 * null when memory runs out instead of throwing, so whoever asks for an object by name has to
 * check the result.
 */
#include "params/paramslibrary.h"

#include <new>

#include "base/interpolators/expinterpolator.h"
#include "base/interpolators/interpolatorclasslist.h"
#include "base/interpolators/skewinterpolator.h"
#include "core/corelibrary.h"
#include "core/object/classregistry.h"
#include "params/components/componentclasses.h"
#include "params/curves/bilinearinterpolator.h"
#include "params/curves/concavecurve.h"
#include "params/curves/convexcurve.h"
#include "params/curves/fadergaincurve.h"
#include "params/curves/faderinterpolator.h"
#include "params/curves/faderscalecurve.h"
#include "params/curves/gaintableinterpolator.h"
#include "params/curves/gaterangeinterpolator.h"
#include "params/curves/interpolatorcurve.h"
#include "params/curves/paramcurveregistry.h"
#include "params/curves/ratiointerpolator.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/parameter.h"
#include "params/parameters/stringparam.h"

namespace {

// One instantiation per interpolator type gives a plain function pointer, which is what the list
// takes; the caller receives the new object.
template <class T>
Core::Interpolator* makeInterpolator() {
  return new (std::nothrow) T();
}

IParamCurve* makeFaderGainCurve() {
  FaderGainCurve* curve = new (std::nothrow) FaderGainCurve;
  // The null test comes first because asCurve is a member call and needs an object.
  return curve ? curve->asCurve() : nullptr;
}

/// A scale curve over a new T whose name is the curve's registered name.
template <class T>
IParamCurve* makeScaleCurve(const char* name) {
  // Held by the unique_ptr until the curve takes it over, so a failed curve allocation still frees
  // the interpolator.
  std::unique_ptr<Core::Interpolator> interpolator(new (std::nothrow) T());
  if (!interpolator) return nullptr;
  // Has to happen before the move below, after which this pointer is empty.
  interpolator->setName(name);
  FaderScaleCurve* curve = new (std::nothrow) FaderScaleCurve(std::move(interpolator));
  return curve ? curve->asCurve() : nullptr;
}

// The text here must match the one registerCurves uses for the same factory, or the curve would
// carry a different name from the one it was asked for by.
IParamCurve* makeFaderCurve() { return makeScaleCurve<FaderInterpolator>("fader"); }
IParamCurve* makeFaderGainScaleCurve() { return makeScaleCurve<SkewInterpolator>("fadergain"); }

}  // namespace

void ParamsLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that comes back in during registration returns at once
  // instead of registering twice.
  done = true;
  CoreLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  registerInterpolators(Core::InterpolatorClassList::instance());
  registerCurves(ParamCurveRegistry::instance());
  ComponentClasses::registerLibrary();
}

// The component model names the class of a parameter and its builder makes
// it by that name; scripts ask "isType" by name. Curves are made from their
// names by ParamCurveRegistry, never through the class registry, so they
// are not entered here.
void ParamsLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Parameter::kClassInfo);
  registry.registerClass(IntParam::kClassInfo);
  registry.registerClass(FloatParam::kClassInfo);
  registry.registerClass(StringParam::kClassInfo);
}

// Several names may share one type: "skew" and "fadergain" both make a SkewInterpolator,
// "fadercurve" and "metercurve" both a GainTableInterpolator.
void ParamsLibrary::registerInterpolators(Core::InterpolatorClassList& list) {
  // add() fails only without memory, which registration cannot mend.
  (void)list.add("skew", &makeInterpolator<SkewInterpolator>);
  (void)list.add("exp", &makeInterpolator<ExpInterpolator>);
  (void)list.add("ratio", &makeInterpolator<RatioInterpolator>);
  (void)list.add("bilinear", &makeInterpolator<BilinearInterpolator>);
  (void)list.add("fader", &makeInterpolator<FaderInterpolator>);
  (void)list.add("fadergain", &makeInterpolator<SkewInterpolator>);
  (void)list.add("gaterange", &makeInterpolator<GateRangeInterpolator>);
  (void)list.add("fadercurve", &makeInterpolator<GainTableInterpolator>);
  (void)list.add("metercurve", &makeInterpolator<GainTableInterpolator>);
}

// These names also occur in the interpolator list, but the two are separate: this one yields an
// IParamCurve, that one a bare interpolator.
void ParamsLibrary::registerCurves(ParamCurveRegistry& registry) {
  registry.registerCurve("fadercurve", &makeFaderGainCurve);
  registry.registerCurve("fader", &makeFaderCurve);
  registry.registerCurve("fadergain", &makeFaderGainScaleCurve);
}
