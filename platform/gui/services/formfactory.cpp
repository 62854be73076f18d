#include "platform/gui/services/formfactory.h"

FormFactory& FormFactory::instance() {
  static FormFactory* factory = new FormFactory;
  return *factory;
}

void FormFactory::registerForm(const std::string& form, Maker maker) {
  if (maker)
    makers_[form] = std::move(maker);
  else
    makers_.erase(form);
}

NativeView* FormFactory::createForm(const std::string& form) const {
  auto it = makers_.find(form);
  return it == makers_.end() ? nullptr : it->second();
}

std::vector<std::string> FormFactory::getFormNames() const {
  std::vector<std::string> names;
  for (const auto& entry : makers_) names.push_back(entry.first);
  return names;
}
