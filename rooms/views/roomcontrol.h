#pragma once

#include <vector>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "rooms/model/iroomcanvas.h"
#include "rooms/views/speakergroupview.h"
#include "rooms/views/speakerview.h"

class SpeakerRoom;

/// A view bound to one room that recreates its child views from the room
/// whenever the room signals "changed" (and stamps the room's layout time
/// then, which the venue's autosave reads).
///
/// It is the room canvas a venue aims at its active room (IRoomCanvas).
/// Holds one reference to its room (observed while bound) and to each of
/// its group and speaker views. GUI thread only.
class RoomControl : public UserControl, public IRoomCanvas {
  DECLARE_CLASS_ABSTRACT(RoomControl, UserControl)
 public:
  /// Made by name: no native view until UserControl::createByName gives one.
  RoomControl() = default;
  explicit RoomControl(const Rect& size) : UserControl(size) {}
  /// Stops observing the room and signals "destroyed" to its observers.
  ~RoomControl() override;

  /// IRoomCanvas (retained), then as UserControl.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(UserControl)

  /// Binds room (retained, observed; null unbinds) and rebuilds.
  void setRoom(SpeakerRoom* room) override;
  SpeakerRoom* getRoom() const { return room_.get(); }

  /// Recreates the child views from the room.
  virtual void rebuild() = 0;
  /// rebuild, then the room's last layout time := now.
  virtual void rebuildAndStamp();

  const std::vector<ObjectReference<SpeakerGroupView>>& getGroupViews() const { return groupViews_; }
  const std::vector<ObjectReference<SpeakerView>>& getSpeakerViews() const { return speakerViews_; }

  /// "changed" from the room: rebuildAndStamp.
  void notify(ISubject* subject, IMessage& message) override;

 protected:
  std::vector<ObjectReference<SpeakerGroupView>> groupViews_;
  std::vector<ObjectReference<SpeakerView>> speakerViews_;

 private:
  ObjectReference<SpeakerRoom> room_;
};
