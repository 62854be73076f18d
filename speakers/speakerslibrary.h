#pragma once
// Registration of the speaker model library.
//
// Registers the DSP library (and what it needs) first; called before the
// component model is loaded. Runs once; later calls do nothing.

class ClassRegistry;
class ComponentFactoryRegistry;

class SpeakersLibrary {
 public:
  /// The DSP library, then registerClasses with ClassRegistry::instance()
  /// and the launch
  /// commands with the static command list.
  static void registerLibrary();
  /// The classes created by name: SpeakerApp, SpeakerRootComponent,
  /// QVSpeakerComponent, DovrinSpeakerComponent, GEQComponent.
  static void registerClasses(ClassRegistry& registry);
  /// The speaker DSP component classes, in the order the component model's
  /// builder must find them, with the component factory registry. Classes
  /// not built yet are left out. False when the registry could not take them.
  static bool registerComponents(ComponentFactoryRegistry& registry);
};
