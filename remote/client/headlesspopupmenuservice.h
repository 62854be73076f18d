#pragma once

#include <cstdint>
#include <deque>

#include "core/attributes/attributes.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "params/components/icommandhandler.h"
#include "remote/client/ipopupmenuservice.h"

/// The popup menu service of the headless GUI: each menu is the GUI
/// library's popup menu (made through the plug-in manager), and what it was
/// asked is recorded (a copy of the description and the handler) for
/// whoever shows or tests the menu. The menu's entries are the GUI library's
/// to read from the description, so the menu itself stays empty.
///
/// A request is kept only while its menu is shown, that is while someone
/// besides the service holds the menu: requests whose menu only the service
/// still holds (or that made none) are dropped, with their copy of the
/// description, at the next request and when counted. At most the last
/// kMaxRequests are kept.
///
/// One per process (instance(), released with the other singletons). GUI
/// thread only.
class HeadlessPopupMenuService : public Object, public IPopupMenuService, public Singleton<HeadlessPopupMenuService> {
 public:
  static constexpr int32_t kMaxRequests = 16;

  struct Request {
    ObjectReference<Attributes> description;  ///< a copy
    ObjectReference<ICommandHandler> handler;
    ObjectReference<IUnknown> menu;
  };

  HeadlessPopupMenuService() = default;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// The GUI library's popup menu, its request recorded; null, nothing
  /// recorded, when the GUI library made none.
  IUnknown* createPopupMenu(IAttributeList* description, ICommandHandler* handler) override;

  /// The requests whose menus are still shown (the others are dropped).
  int32_t countRequests();
  /// The request at index, oldest first (lent); null outside.
  const Request* getRequest(int32_t index) const;
  /// Forgets every request.
  void clear() { requests_.clear(); }

 private:
  /// Drops the requests whose menus are no longer shown.
  void dropClosedMenus();

  std::deque<Request> requests_;
};
