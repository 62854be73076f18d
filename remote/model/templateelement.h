#pragma once

#include "remote/model/modelelement.h"

/// "zel:Template": a reusable component description whose children
/// ("zel:Component", "zel:foreach", "zel:foreachparam") are built into a
/// component.
class TemplateElement : public ModelElement {
 public:
  static constexpr size_t kNameCapacity = 63;
  /// Template flag bits (ModelWords::kTemplateFlagNames).
  enum Flags : int32_t { kPublic = 0x1, kMutable = 0x2, kPrivateParams = 0x4 };

  explicit TemplateElement(const ElementType& type) : ModelElement(type) {}

  const std::string& getInherit() const { return inherit_; }
  const std::string& getParamList() const { return paramList_; }
  const std::string& getClassName() const { return className_; }
  const std::string& getClassFallback() const { return classFallback_; }
  const std::string& getClassData() const { return classData_; }
  int32_t getFlags() const { return flags_; }
  int32_t getStorageTag() const { return storageTag_; }

  /// id, inherit, paramlist, classname, classfallback, classdata, flags and
  /// storagetag (0 when missing or unreadable).
  bool readAttributes(const ElementAttributes& attributes) override;
  bool writeAttributes(ElementAttributes& attributes) const override;

 protected:
  /// Writes the template attributes alone (no id).
  void writeTemplate(ElementAttributes& attributes) const;

 private:
  std::string inherit_;
  std::string paramList_;
  std::string className_;
  std::string classFallback_;
  std::string classData_;
  int32_t flags_ = 0;
  int32_t storageTag_ = 0;
};
