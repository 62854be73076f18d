#pragma once
// Enters the container, attribute and node classes that are created by name
// into the class registry, in their fixed order. Called by
// CoreLibrary::registerLibrary.

class ClassRegistry;

class ContainerClasses {
 public:
  static void registerClasses(ClassRegistry& registry);
};
