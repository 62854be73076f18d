#pragma once
// Registration of the list, special and alias parameters, the parameter
// container, the component base and the unit formatters.

class ClassRegistry;
namespace Core {
class FormatterRegistryList;
}

class ComponentClasses {
 public:
  /// Runs the three steps below once, on the process-wide registries; later
  /// calls do nothing. Called by ParamsLibrary::registerLibrary.
  static void registerLibrary();

  /// Enters, in order: "ListParam", "MenuParam", "PaletteParam",
  /// "CommandParam", "ScrollParam", "ColorParam", "ImageProvider",
  /// "AliasParam", "MultiParamProxyHandler", "ParamContainer", "Component".
  static void registerClasses(ClassRegistry& registry);
  /// The kernel initializer "AliasParam" (order 0) that builds the alias's
  /// method table.
  static void registerInitializers(ClassRegistry& registry);
  /// The unit formatters ("freq", "gain", "ms", ...).
  static void registerFormatters(Core::FormatterRegistryList& list);
};
