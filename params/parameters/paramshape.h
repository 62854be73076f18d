#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"

class IFormatter;
class IParamCurve;

/// What a parameter is, as opposed to what it holds: its name, curve,
/// formatter, range, default and step count. Every parameter of the same
/// shape holds the one ParamShape of it (the parameters of a model's
/// speakers are alike, a hundred speakers make a hundred of each), so a
/// parameter holds only its value, state and links.
///
/// A shape never changes: a parameter that changes one of these takes the
/// shape with the new fields (ParamShape::of), leaving the others as they
/// were. Shapes live while a parameter holds them; the table of live shapes
/// forgets each as it goes. Counted, held through ObjectReference; GUI thread
/// only.
class ParamShape {
 public:
  struct Fields {
    // Out of line: the curve and formatter interfaces are only declared here.
    Fields();
    Fields(const Fields& other);
    Fields& operator=(const Fields& other);
    ~Fields();

    CString name;
    ObjectReference<IParamCurve> curve;
    ObjectReference<IFormatter> formatter;
    double min = 0;
    double max = 0;
    double def = 0;
    int32_t steps = 0;

    /// Same name text, the same curve and formatter objects, and the same
    /// numbers bit for bit.
    bool sameAs(const Fields& other) const;
  };

  /// The live shape with fields equal to fields, else a new one holding a
  /// copy (one reference, the caller's); null when memory runs out.
  static ObjectReference<ParamShape> of(const Fields& fields);
  /// The fields of no shape at all (empty name, no curve or formatter,
  /// zeros), for a parameter whose shape could not be made.
  static const Fields& none();

  /// Lent for reading: a shape is shared and never changes.
  const Fields& get() const { return fields_; }

  // Shared by every parameter of the shape: only of() makes one.
  ParamShape(const ParamShape&) = delete;
  ParamShape& operator=(const ParamShape&) = delete;

  int32_t retain() { return ++count_; }
  /// Forgets and deletes the shape when the last reference goes.
  int32_t release();

  /// The number of live shapes (for tests and diagnostics).
  static size_t countLive();

 private:
  explicit ParamShape(const Fields& fields, size_t hash) : fields_(fields), hash_(hash) {}
  ~ParamShape() = default;

  Fields fields_;
  size_t hash_;
  int32_t count_ = 1;
};
