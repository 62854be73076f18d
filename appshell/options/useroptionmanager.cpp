#include "appshell/options/useroptionmanager.h"

UserOptionManager& UserOptionManager::instance() {
  static UserOptionManager* manager = new UserOptionManager;
  return *manager;
}

IUnknown* UserOptionManager::findOption(const char*) const { return nullptr; }

bool UserOptionManager::runDialog(IUnknown*, IUnknown*) { return false; }
