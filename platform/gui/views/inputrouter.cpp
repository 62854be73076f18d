#include "platform/gui/views/inputrouter.h"

#include <string>

#include "platform/gui/icommandtable.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/views/contextmenuevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"

namespace {

/// Offers an event to view and its parents in turn until ask answers true;
/// each view is held while it is asked. True when one did.
template <typename Ask>
bool upwards(NativeView* view, Ask ask) {
  NativeView* at = view;
  if (at) at->retain();
  bool taken = false;
  while (at && !taken) {
    taken = ask(at);
    // A view the handler took out of the tree has no parent any more.
    NativeView* parent = taken ? nullptr : NativeView::from(at->getParentView());
    if (parent) parent->retain();
    at->release();
    at = parent;
  }
  return taken;
}

}  // namespace

bool InputRouter::routeKey(NativeView* view, KeyEvent& event, ICommandTable* table) {
  if (!view) return false;
  if (upwards(view, [&event](NativeView* at) { return at->sendEvent(event); })) return true;
  std::string key;
  return event.eventType == KeyEvent::kKeyDown && table && event.toCommandKey(key) && table->runKey(key.c_str());
}

bool InputRouter::fillContextMenu(NativeView* view, Point where, uint32_t keys, IMenu* menu) {
  if (!view || !menu) return false;
  menu->retain();
  view->windowToView(where);
  ContextMenuEvent event(where, keys, menu);
  (void)view->contextMenu(event);
  const bool filled = menu->countItems() > 0;
  menu->release();
  return filled;
}
