/*
 * Ties a canvas to one room. setRoom moves the observer registration and rebuilds; a later change
 * signalled by that room arrives in notify, which rebuilds and stamps the layout time. What gets
 * built is left to the subclass through rebuild.
 */
#include "rooms/views/roomcontrol.h"

#include "core/signals/message.h"
#include "platform/system/kernel/systemclock.h"
#include "rooms/model/speakerroom.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakerview.h"

DEFINE_CLASS_ABSTRACT(RoomControl, UserControl, "RoomControl");

RoomControl::~RoomControl() {
  if (room_) removeObserverOf(room_->asSubject(), asObserver());
  // Whoever keeps the view lent (the venue) lets go of it now.
  Message destroyed{CString(Signals::kDestroyed)};
  signal(destroyed);
}

tresult RoomControl::queryInterface(const UID& iid, void** out) {
  return provideInterface<IRoomCanvas>(this, iid, out) ? kResultOk : UserControl::queryInterface(iid, out);
}

void RoomControl::setRoom(SpeakerRoom* room) {
  // The old room is left before the new one is assigned, so binding the same room again still
  // keeps a single registration.
  if (room_) removeObserverOf(room_->asSubject(), asObserver());
  room_.assign(room);
  if (room_) addObserverOf(room_->asSubject(), asObserver());
  // Plain rebuild: binding alone leaves the room's layout time untouched.
  rebuild();
}

void RoomControl::rebuildAndStamp() {
  rebuild();
  if (room_) room_->setLastLayoutTicks(SystemClock::now());
}

void RoomControl::notify(ISubject* subject, IMessage& message) {
  if (room_ && subject == room_->asSubject() && messageHasId(message, Signals::kChanged)) rebuildAndStamp();
}
