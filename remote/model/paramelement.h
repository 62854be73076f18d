#pragma once

#include "remote/model/rangeelement.h"

/// "zel:Param": one parameter description. Its id is the parameter's name,
/// its name attribute the display title. The Param's own range values
/// override those of the "zel:Range" its range attribute names.
class ParamElement : public RangeElement {
 public:
  static constexpr size_t kNameCapacity = 63;
  static constexpr size_t kShortCapacity = 31;
  static constexpr size_t kRangeCapacity = 31;
  /// Set in the flag word when the Param names its own tag.
  static constexpr int32_t kHasTag = 0x100;

  explicit ParamElement(const ElementType& type) : RangeElement(type) {}

  const std::string& getName() const { return name_; }
  const std::string& getShortName() const { return short_; }
  /// The type code (ModelWords::kParamTypeNames; 0 for unknown words).
  int32_t getTypeCode() const { return typeCode_; }
  /// The flag-word bits (ModelWords::kParamFlagNames), plus kHasTag.
  int32_t getFlags() const { return flags_; }
  bool hasFlag(int32_t bit) const { return (flags_ & bit) != 0; }
  const std::string& getRangeName() const { return range_; }
  const std::string& getClassName() const { return className_; }
  /// The own tag; meaningful only with kHasTag.
  int32_t getTag() const { return tag_; }
  bool hasTag() const { return hasFlag(kHasTag); }

  /// The effective range: the own values when no range is named or the
  /// name finds no "zel:Range" in the document's definitions; otherwise the
  /// named range with every own number that was read, and non-empty own
  /// units and curve, laid over it.
  void getRange(RangeInfo& out);

  /// The range attributes, then name, short, type, range, classname, flags
  /// and tag. For type "int" the own min, max and def become the largest
  /// whole numbers not above them.
  bool readAttributes(const ElementAttributes& attributes) override;
  /// name, type, flags, range, classname, the range attributes, then id
  /// (short and tag are not written).
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string name_;
  std::string short_;
  int32_t typeCode_ = 0;
  int32_t flags_ = 0;
  std::string range_;
  std::string className_;
  int32_t tag_ = 0;
};
