#pragma once
// Registration of the DSP library.
//
// Registers the application shell library and then the component-model
// library first (each with what they need before them), all before the
// component model is loaded and speaker trees are built, so the
// model's DSP class names make this library's components.

class ClassRegistry;
class ComponentFactoryRegistry;

class DspLibrary {
 public:
  /// The libraries above, then this library's views with
  /// ClassRegistry::instance(), its DSP
  /// components with ComponentFactoryRegistry::instance(), and appends
  /// the "Media." formatter records to FormatterFactory's list (after the
  /// framework's "System." ones), and installs the dynamics curve display as
  /// the view maker of DynamicsComponent and the EQ curve display as that of
  /// EQComponent. Runs once; later calls do nothing.
  static void registerLibrary();

  /// Enters the classes created by name, in order: "ParamDisplay",
  /// "XOverDisplay", "DynamicsCurveDisplay", "LevelMeterDisplay",
  /// "LevelMeterScale", "GEQDisplay", "GEQCurveDisplay", "GEQBandDisplay",
  /// "ParamEqCurveDisplay".
  static void registerClasses(ClassRegistry& registry);
  /// Enters the DSP component classes by the names the component model
  /// uses, in order: "XOverComponent", "DynamicsComponent", "EQComponent".
  /// False when the registry could not take one.
  static bool registerComponents(ComponentFactoryRegistry& registry);
};
