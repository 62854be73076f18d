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
/// One per process (instance(), released with the other singletons); keeps
/// the last kMaxRequests requests. GUI thread only.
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

  /// The GUI library's popup menu (null when the GUI library made none);
  /// the request is recorded either way.
  IUnknown* createPopupMenu(IAttributeList* description, ICommandHandler* handler) override;

  int32_t countRequests() const { return static_cast<int32_t>(requests_.size()); }
  /// The request at index, oldest first (lent); null outside.
  const Request* getRequest(int32_t index) const;
  /// Forgets every request.
  void clear() { requests_.clear(); }

 private:
  std::deque<Request> requests_;
};
