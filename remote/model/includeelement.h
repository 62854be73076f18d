#pragma once

#include "remote/model/modelelement.h"

/// "xi:include": another model file, href relative to the folder of the
/// including file. Its first child may be an "xi:fallback" holding one more
/// "xi:include" that is tried when the file cannot be read.
class IncludeElement : public ModelElement {
 public:
  static constexpr size_t kHrefCapacity = 255;

  explicit IncludeElement(const ElementType& type) : ModelElement(type) {}

  const std::string& getHref() const { return href_; }

  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string href_;
};
