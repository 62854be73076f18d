/*
 * Keeps two maps of makers by form name, one for makers that take a controller, and calls the
 * match to build a view. The createForm without a controller passes null to the other, so both
 * follow the same lookup.
 */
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

void FormFactory::registerControlledForm(const std::string& form, ControlledMaker maker) {
  if (maker)
    controlled_[form] = std::move(maker);
  else
    controlled_.erase(form);
}

NativeView* FormFactory::createForm(const std::string& form) const { return createForm(form, nullptr); }

NativeView* FormFactory::createForm(const std::string& form, IUnknown* controller) const {
  // Plain makers come first: if one is entered, its result stands even when null, and the
  // controlled maker is not tried.
  if (auto it = makers_.find(form); it != makers_.end()) return it->second();
  auto it = controlled_.find(form);
  return it == controlled_.end() ? nullptr : it->second(controller);
}

std::vector<std::string> FormFactory::getFormNames() const {
  std::vector<std::string> names;
  for (const auto& entry : makers_) names.push_back(entry.first);
  for (const auto& entry : controlled_) names.push_back(entry.first);
  return names;
}
