/*
 * Passes a popup menu to the controller's observer as a message, so that the observer has run by
 * the time extendMenu returns.
 */
#include "params/parameters/menuparam.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/values/variant.h"

DEFINE_CLASS(MenuParam, ListParam, "MenuParam",
             .classUID = UID(0x5B640B62, 0x3BD9, 0x48F3, 0x8D, 0xCA, 0xAF, 0xC3, 0xCE, 0x91, 0xEA, 0x04));

tresult MenuParam::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMenuExtender>(this, iid, out) ? kResultOk : ListParam::queryInterface(iid, out);
}

void MenuParam::extendMenu(IUnknown* menu) {
  auto observer = queryReference<IObserver>(getController());
  if (!observer) return;
  Variant argument;
  argument.setObject(menu);
  Message message(CString("extendMenu"), argument);
  // Called directly, not posted, so the observer gets the menu while the caller is still building
  // it.
  observer->notify(asSubject(), message);
}
