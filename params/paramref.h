#pragma once

class IParameter;

/// The display position of a parameter: the position a control or meter
/// shows for the parameter's normalised value, and back. Applies the curve
/// (identity without one), then kBipolar (the curve works on the distance
/// from the centre, the sign is kept) and kReversed (the position runs from
/// max to min).
///
/// A small value type around a lent parameter pointer (may be null); the
/// parameter must outlive the ParamRef.
class ParamRef {
 public:
  explicit ParamRef(IParameter* parameter = nullptr) : parameter_(parameter) {}

  IParameter* getParameter() const { return parameter_; }

  /// The display position of normalised value n, in double precision; n
  /// unchanged without a parameter.
  double mapNormalized(double n) const;
  /// mapNormalized of the parameter's normalised value; 0 without a
  /// parameter.
  double getDisplayNormalized() const;
  /// Sets the parameter to the normalised value of display position p (the
  /// exact inverse of mapNormalized), narrowed to float, through its
  /// setNormalized with update. Nothing without a parameter; a position that
  /// maps to no finite value changes nothing.
  void setDisplayNormalized(double p, bool update) const;

 private:
  IParameter* parameter_;
};
