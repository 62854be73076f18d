#pragma once

#include "remote/model/modelelement.h"
#include "remote/model/rangeinfo.h"

/// "zel:Range": a reusable value range {min, max, mid, def, steps, units,
/// curve}. A def that is not given takes the value of min.
class RangeElement : public ModelElement {
 public:
  explicit RangeElement(const ElementType& type) : ModelElement(type) {}

  const RangeInfo& getInfo() const { return info_; }
  /// The RangeInfo::Presence bits of the numbers that were read.
  int32_t getPresence() const { return presence_; }
  bool has(int32_t bit) const { return (presence_ & bit) != 0; }

  /// id, the five numbers (unreadable ones keep their defaults and count as
  /// absent), units and curve (63 bytes each); then def = min when def was
  /// absent.
  bool readAttributes(const ElementAttributes& attributes) override;
  /// min, max, mid, def ("%lf"), steps ("%d"), units, curve, then id.
  bool writeAttributes(ElementAttributes& attributes) const override;

 protected:
  /// Writes the range attributes alone (no id).
  void writeRange(ElementAttributes& attributes) const;

  RangeInfo info_;
  int32_t presence_ = 0;
};
