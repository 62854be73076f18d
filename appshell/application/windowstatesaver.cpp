/*
 * Passes the settings' restore and flush notifications on to the one window manager; which
 * settings object sends them makes no difference here.
 */
#include "appshell/application/windowstatesaver.h"

#include "platform/gui/services/windowmanager.h"

tresult WindowStateSaver::queryInterface(const UID& iid, void** out) {
  return provideInterface<ISettingsObserver>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void WindowStateSaver::restored(Settings&) { WindowManager::instance().restoreWindowState(); }

void WindowStateSaver::flushing(Settings&) { WindowManager::instance().storeWindowState(); }
