#include "appshell/application/windowstatesaver.h"

#include "platform/gui/services/windowmanager.h"

tresult WindowStateSaver::queryInterface(const UID& iid, void** out) {
  if (iid == ISettingsObserver::iid) {
    retain();
    *out = static_cast<ISettingsObserver*>(this);
    return kResultOk;
  }
  return Object::queryInterface(iid, out);
}

void WindowStateSaver::restored(Settings&) { WindowManager::instance().restoreWindowState(); }

void WindowStateSaver::flushing(Settings&) { WindowManager::instance().storeWindowState(); }
