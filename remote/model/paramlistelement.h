#pragma once

#include "remote/model/modelelement.h"

/// "zel:ParamList": a named, inheritable list of "zel:Param" children. Its
/// children carry the tags starttag, starttag + 1, ... unless they name
/// their own.
class ParamListElement : public ModelElement {
 public:
  static constexpr size_t kNameCapacity = 63;

  explicit ParamListElement(const ElementType& type) : ModelElement(type) {}

  /// The list whose parameters come before this list's own ("" for none).
  const std::string& getInherit() const { return inherit_; }
  /// One more list whose parameters come between the inherited and the own.
  const std::string& getMixin() const { return mixin_; }
  int32_t getStartTag() const { return startTag_; }

  /// id, inherit, mixin, starttag (0 when missing or unreadable).
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string inherit_;
  std::string mixin_;
  int32_t startTag_ = 0;
};
