#pragma once

#include "remote/model/modelelement.h"

/// "zel:String": one entry text of a string list.
class StringElement : public ModelElement {
 public:
  static constexpr size_t kTextCapacity = 127;

  explicit StringElement(const ElementType& type) : ModelElement(type) {}

  const std::string& getText() const { return text_; }

  /// id and text (cut to kTextCapacity bytes).
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string text_;
};
