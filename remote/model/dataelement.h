#pragma once

#include "remote/model/modelelement.h"

/// "zel:Data": class data of components, JSON text held as the character
/// data of the element.
class DataElement : public ModelElement {
 public:
  static constexpr size_t kTypeCapacity = 31;
  /// The only type besides the empty one under which the data is used.
  static constexpr const char* kJsonType = "application/json";

  explicit DataElement(const ElementType& type) : ModelElement(type) {}

  const std::string& getDataType() const { return type_; }
  /// The collected bytes (UTF-8, without terminator).
  const std::string& getText() const { return text_; }
  /// Appends bytes to the text; false (nothing appended) when memory runs
  /// out.
  bool appendText(const char* bytes, size_t count);
  /// True when the type is empty or kJsonType.
  bool isJson() const { return type_.empty() || type_ == kJsonType; }

  /// id and type (cut to kTypeCapacity bytes).
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string type_;
  std::string text_;
};
