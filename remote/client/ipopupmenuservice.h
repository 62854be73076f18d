#pragma once
// Makes the popup menu of a device's string-parameter menu: the GUI side of
// a device menu, which the client root asks for when the device sends the
// menu's description ("UpdateMenu").

#include "platform/text/iunknown.h"

class IAttributeList;
class ICommandHandler;

class IPopupMenuService : public IUnknown {
 public:
  static constexpr UID iid{0x5F0C2B7E, 0x91A4, 0x4E36, 0xB2, 0x8D, 0x0E, 0x6A, 0x37, 0xC1, 0x54, 0x92};

  /// A new popup menu (count 1, the caller's) whose entries come from
  /// description (the device's message, lent for the call) and whose chosen
  /// entry goes to handler (retained by the menu). Null when no menu could
  /// be made.
  virtual IUnknown* createPopupMenu(IAttributeList* description, ICommandHandler* handler) = 0;

 protected:
  ~IPopupMenuService() = default;
};
