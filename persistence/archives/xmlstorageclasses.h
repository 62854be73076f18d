#pragma once
// The classes of the XML archive, settings, configuration, string lists,
// file filters and package metadata that documents create by name.

class ClassRegistry;

class XmlStorageClasses {
 public:
  /// Enters the records in registry, in a fixed order.
  static void registerClasses(ClassRegistry& registry);
};
