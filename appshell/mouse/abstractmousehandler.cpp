/*
 * Keeps three snapshots of a tracked press in step around the hooks, so an override can read
 * positions and keys from the fields.
 */
#include "appshell/mouse/abstractmousehandler.h"

#include "appshell/views/guiobject.h"
#include "platform/gui/services/helpmanager.h"

void AbstractMouseHandler::begin(const MouseEvent& event) {
  firstEvent = previousEvent = currentEvent = event;
  onBegin();
  if (HelpManager::instance().isHelpModeActive()) showHelpTip();
}

bool AbstractMouseHandler::move(const MouseEvent& event, int32_t moveFlags) {
  currentEvent = event;
  bool keepTracking = onMove(moveFlags);
  // Updated only after onMove, so the hook can still measure the step from previousEvent to
  // currentEvent.
  previousEvent = currentEvent;
  return keepTracking;
}

bool AbstractMouseHandler::updateKeys(const ViewEvent& event) {
  currentEvent.keys = static_cast<uint32_t>(event.data[2]);
  return false;
}

void AbstractMouseHandler::end(const MouseEvent& event, bool canceled) {
  // A canceled press leaves currentEvent at the last begin or move, with any later key update.
  if (!canceled) currentEvent = event;
  onRelease(canceled);
}
