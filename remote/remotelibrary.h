#pragma once
// Registration of the component-model library.
//
// RemoteLibrary::registerLibrary() registers the persistence library (with
// the parameter and core libraries before it) first; a program then calls,
// once the compiled-in resources are installed
// (ResourcesLibrary::registerLibrary()) and the product's component classes
// are registered with the component factory registry,
// RemoteLibrary::loadComponentModel().

namespace Core {
class FormatterRegistryList;
}
class ClassRegistry;

class RemoteLibrary {
 public:
  /// The shipped component model, a resource of the program.
  static constexpr const char* kComponentModel = "vemladefs.xml";

  /// The persistence library; then enters the device protocol's record
  /// layouts with the network library
  /// (ProtocolLibrary::registerLibrary), registers this library's classes
  /// with ClassRegistry::instance() and the device protocol's unit
  /// formatters with Core::FormatterRegistryList::instance(). Runs once;
  /// later calls do nothing.
  static void registerLibrary();

  /// Enters the one class created by name: "DeepComponentAlias".
  static void registerClasses(ClassRegistry& registry);
  /// The six formatters of the device protocol ("onoff", "yesno",
  /// "lowhigh", "fahrenheit", "celsius", "ch_name"): the same code the
  /// simulator registers. False when the list could not take them.
  static bool registerFormatters(Core::FormatterRegistryList& list);

  /// Loads "resource:///vemladefs.xml" (which includes "vemladsp.xml") into
  /// the process-wide builder. A failure is reported on the console (see
  /// UniversalComponentBuilder::loadModel) and answered false: speakers
  /// would otherwise get empty trees without any sign why.
  static bool loadComponentModel();
};
