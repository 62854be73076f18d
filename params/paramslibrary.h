#pragma once
// Registration of the parameter library.
//
// Registers the core library first. The application's interpolator kinds and curves enter the shared lists
// only here, never from static initialisers, so the simulator (which links
// the portable core but not this library) keeps the four built-in kinds.

namespace Core {
class InterpolatorClassList;
}
class ClassRegistry;
class ParamCurveRegistry;

class ParamsLibrary {
 public:
  /// The core library, then this library's classes with ClassRegistry::instance(), its
  /// interpolator kinds with Core::InterpolatorClassList::instance() and its
  /// curves with ParamCurveRegistry::instance(). Runs once; later calls do
  /// nothing.
  static void registerLibrary();

  /// Enters the classes created by name, in order: "Parameter", "IntParam",
  /// "FloatParam", "StringParam", "ConcaveCurve", "ConvexCurve",
  /// "InterpolatorCurve".
  static void registerClasses(ClassRegistry& registry);
  /// Appends "skew", "exp", "ratio", "bilinear", "fader", "fadergain",
  /// "gaterange", "fadercurve", "metercurve", in that order.
  static void registerInterpolators(Core::InterpolatorClassList& list);
  /// Appends the fader curves "fadercurve", "fader", "fadergain".
  static void registerCurves(ParamCurveRegistry& registry);
};
