#pragma once

#include "remote/model/modelelement.h"

/// "zel:foreach": its children are built once for every integer from min to
/// max inclusive, with the element's id text replaced by the number in the
/// ids, names and groups of the components built inside.
class ForEachElement : public ModelElement {
 public:
  explicit ForEachElement(const ElementType& type) : ModelElement(type) {}

  int32_t getMin() const { return min_; }
  int32_t getMax() const { return max_; }

  /// id, min and max (numbers truncated into 32 bits; 0 when unreadable).
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  int32_t min_ = 0;
  int32_t max_ = 0;
};
