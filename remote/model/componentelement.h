#pragma once

#include "remote/model/templateelement.h"

/// "zel:Component": one child component. Its template attribute names a
/// template whose children are built into it (and whose paramlist serves
/// when the component names none); name is its title, group a group text.
class ComponentElement : public TemplateElement {
 public:
  explicit ComponentElement(const ElementType& type) : TemplateElement(type) {}

  const std::string& getTemplateName() const { return template_; }
  const std::string& getName() const { return name_; }
  const std::string& getGroup() const { return group_; }

  /// template, name, group (63 bytes each), then the template attributes.
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  std::string template_;
  std::string name_;
  std::string group_;
};
