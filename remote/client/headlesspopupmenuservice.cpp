/*
 * Makes popup menus through the plug-in manager and queues a record of what each was asked. Making
 * and counting both start by sweeping out records whose menu nobody else holds. getRequest does
 * not sweep, so call countRequests first to get indexes that match the menus still shown.
 */
#include "remote/client/headlesspopupmenuservice.h"

#include "core/attributes/iattributelist.h"
#include "platform/gui/menus/imenu.h"
#include "platform/system/files/pluginmanager.h"

tresult HeadlessPopupMenuService::queryInterface(const UID& iid, void** out) {
  return provideInterface<IPopupMenuService>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

IUnknown* HeadlessPopupMenuService::createPopupMenu(IAttributeList* description, ICommandHandler* handler) {
  dropClosedMenus();
  void* made = nullptr;
  IUnknown* menu = nullptr;
  if (GetPlugInManager()->createInstance(kPopupMenuClassId, IMenu::iid, &made) == kResultOk && made)
    menu = static_cast<IMenu*>(made);
  if (!menu) return nullptr;  // nothing to show, nothing to keep

  Request request;
  request.description = makeObject<Attributes>();
  if (description) request.description->copyFrom(description);
  request.handler = ObjectReference<ICommandHandler>(handler);
  request.menu = ObjectReference<IUnknown>(menu);
  // With 16 records queued, the next one pushes out index 0 and the others move down by one.
  if (static_cast<int32_t>(requests_.size()) >= kMaxRequests) requests_.pop_front();
  requests_.push_back(std::move(request));
  return menu;
}

int32_t HeadlessPopupMenuService::countRequests() {
  dropClosedMenus();
  return static_cast<int32_t>(requests_.size());
}

const HeadlessPopupMenuService::Request* HeadlessPopupMenuService::getRequest(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < requests_.size() ? &requests_[static_cast<size_t>(index)] : nullptr;
}

void HeadlessPopupMenuService::dropClosedMenus() {
  std::erase_if(requests_, [](const Request& request) {
    IUnknown* menu = request.menu.get();
    if (!menu) return true;
    // retain and release together leave the count unchanged and reveal it: 1 is the record's own
    // reference, 2 or more means someone still holds the menu.
    menu->retain();
    return menu->release() <= 1;  // the service's own reference only
  });
}
