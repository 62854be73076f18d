#pragma once

#include "remote/model/modelelement.h"

/// The root element "zel:ComponentModel" of a document: the model's
/// namespace and translation scope, and its three sections, found (and
/// made empty when missing) on first request.
class ModelRootElement : public ModelElement {
 public:
  static constexpr size_t kNameCapacity = 63;

  explicit ModelRootElement(const ElementType& type) : ModelElement(type) {}

  /// Names the model ("Korvalis:Vemla").
  const std::string& getNamespace() const { return namespace_; }
  /// When not empty: the translation scope of the string-list entries.
  const std::string& getLocalization() const { return localization_; }

  /// The first "zel:Definitions", "zel:Parameters" and "zel:Templates"
  /// children (lent), appended empty when the document has none; null only
  /// when memory runs out. Cached once found.
  ModelElement* getDefinitions() { return section(definitions_, ElementType::kDefinitions); }
  ModelElement* getParameters() { return section(parameters_, ElementType::kParameters); }
  ModelElement* getTemplates() { return section(templates_, ElementType::kTemplates); }

  /// The root is its own document.
  ModelRootElement* getDocument() override { return this; }
  /// id, namespace, localization.
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 private:
  ModelElement* section(ModelElement*& cache, ElementType::Id id) {
    if (!cache) cache = findChild(id, true);
    return cache;
  }

  std::string namespace_;
  std::string localization_;
  ModelElement* definitions_ = nullptr;
  ModelElement* parameters_ = nullptr;
  ModelElement* templates_ = nullptr;
};
