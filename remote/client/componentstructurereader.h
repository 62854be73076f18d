#pragma once

#include "core/text/cstring.h"

class Attributes;
class AttributeQueue;
class ClientRootComponent;
class IParameter;
class RemoteComponent;

/// Applies a device's component structure (the content of "Synchronize" and
/// "SynchronizePart": "values", "strings", "ranges", "states", "children"
/// and "classId") to a component of a client root's tree and, recursively,
/// to its children. Values are set without update; entries for parameters
/// that do not exist or are not public, and children that do not exist,
/// are skipped. A list's "strings" replace its entries and a "ranges" entry
/// its range before its value is read, whatever the model says of the
/// parameter: the device's value means an entry or a number of its own.
///
/// Lives on the caller's stack for one message; the root and the shared
/// string table are lent.
class ComponentStructureReader {
 public:
  /// For root (its options and its componentReplaced hook) with the
  /// message's shared string table (may be null).
  ComponentStructureReader(ClientRootComponent& root, AttributeQueue* sharedStrings)
      : root_(root), shared_(sharedStrings) {}

  /// Applies structure to component and its children.
  void apply(RemoteComponent& component, const Attributes& structure);
  /// The component a mutable component stands for after the structure's
  /// "classId" was checked: component itself when there is no "classId" or
  /// it names component's class, else the component the component-model
  /// registry put in its place (the root hears componentReplaced), or
  /// component itself when none could be made. Lent.
  RemoteComponent* checkClass(RemoteComponent* component, const Attributes& structure);

 private:
  void applyValue(IParameter* parameter, const CString& name, const Attributes& values, int32_t index,
                  const Attributes* strings, const Attributes* ranges, const Attributes* states);
  void applyEntries(IParameter* parameter, const CString& name, const Attributes& strings);

  ClientRootComponent& root_;
  AttributeQueue* shared_;
};
