#include "remote/client/headlesspopupmenuservice.h"

#include "core/attributes/iattributelist.h"
#include "platform/gui/menus/imenu.h"
#include "platform/system/files/pluginmanager.h"

tresult HeadlessPopupMenuService::queryInterface(const UID& iid, void** out) {
  return provideInterface<IPopupMenuService>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

IUnknown* HeadlessPopupMenuService::createPopupMenu(IAttributeList* description, ICommandHandler* handler) {
  void* made = nullptr;
  IUnknown* menu = nullptr;
  if (GetPlugInManager()->createInstance(kPopupMenuClassId, IMenu::iid, &made) == kResultOk && made)
    menu = static_cast<IMenu*>(made);

  Request request;
  request.description = makeObject<Attributes>();
  if (description) request.description->copyFrom(description);
  request.handler = ObjectReference<ICommandHandler>(handler);
  request.menu = ObjectReference<IUnknown>(menu);
  if (static_cast<int32_t>(requests_.size()) >= kMaxRequests) requests_.pop_front();
  requests_.push_back(std::move(request));
  return menu;
}

const HeadlessPopupMenuService::Request* HeadlessPopupMenuService::getRequest(int32_t index) const {
  return index >= 0 && index < countRequests() ? &requests_[static_cast<size_t>(index)] : nullptr;
}
