#pragma once
// The element table of component-model files: which element class each
// element name makes.

#include <cstdint>

class ModelElement;

/// One row of the element table {element name, kind, create function}.
/// Rows are static constants that live for the whole run.
struct ElementType {
  /// The kinds of element a reader tells apart.
  enum Id : int32_t {
    kUnknown = 0,  ///< any name outside the table (element name empty)
    kRoot,         ///< "zel:ComponentModel", only as the root
    kParam,
    kRange,
    kData,
    kString,
    kStringList,
    kParamList,
    kTemplate,
    kComponent,
    kDefinitions,
    kParameters,
    kTemplates,
    kInclude,
    kFallback,
    kForEach,
    kForEachParam,
  };
  /// Makes a new, empty element of the row's class (owned by the caller),
  /// or null when memory runs out.
  using CreateFunction = ModelElement* (*)();

  const char* name;  ///< the qualified name as written ("zel:Param"); "" for kUnknown
  Id id;
  CreateFunction create;

  /// The row of name: the table is searched in its fixed order, byte for
  /// byte; a name outside it (also "zel:ComponentModel", which is valid only
  /// as the root) gives the kUnknown row, whose elements are plain.
  static const ElementType& find(const char* name);
  /// The row of a kind (kRoot included).
  static const ElementType& of(Id id);
};
