#pragma once

#include "remote/model/modelelement.h"

/// "zel:foreachparam": its children are built once for every parameter of
/// another component description (component: a "/"-separated path of
/// component ids, searched from the template being built), with the
/// element's id text replaced by the parameter's id and its name text by
/// the parameter's title. flags, when not 0, selects the parameters that
/// carry at least one of those flag bits.
class ForEachParamElement : public ModelElement {
 public:
  static constexpr size_t kNameCapacity = 63;

  explicit ForEachParamElement(const ElementType& type) : ModelElement(type) {}

  const std::string& getComponentPath() const { return component_; }
  const std::string& getName() const { return name_; }
  /// Parameter flag-word bits (ModelWords::kParamFlagNames).
  int32_t getFlags() const { return flags_; }

  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string component_;
  std::string name_;
  int32_t flags_ = 0;
};
