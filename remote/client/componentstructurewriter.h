#pragma once

class Attributes;
class RemoteComponent;

/// Writes a component's values as the client's component structure of
/// "Synchronize": "values" (every public parameter by name: a colour as its
/// colour word, text as text, anything else as its display position) and
/// "children" (each remote child that has anything to send, by name).
class ComponentStructureWriter {
 public:
  /// Fills structure (lent) from component; true when it holds anything.
  static bool write(RemoteComponent& component, Attributes& structure);
};
