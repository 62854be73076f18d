#pragma once

#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "params/components/runtimeenvironment.h"
#include "rooms/inspectors/inspector.h"

class SpeakerRoom;

/// The inspector of a room's group settings, behind the room's group editor
/// window "GroupInspector": its preset panel (presets of the kind "group",
/// proposed as "My Speaker Group") acts on the group settings of the room
/// the venue made active, and the skin reaches those settings as
/// "focusItem". Until a room is set, "Load Preset", "Reset EQ" and "Reset
/// Notch" are not handled and "focusItem" is nothing.
///
/// One instance per process, a child of the runtime root, which owns it.
/// The inspected room is held counted, so a room that its venue releases
/// (the last room closed, another venue loaded) never leaves it dangling;
/// the hold ends when another room is set or at terminate. GUI thread only.
class GroupInspector : public Inspector, public Singleton<GroupInspector, RootHeld> {
  DECLARE_CLASS_ABSTRACT(GroupInspector, Inspector)
 public:
  static constexpr const char* kName = "GroupInspector";

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  GroupInspector();
  ~GroupInspector() override;

  /// The room whose group settings are shown (retained; null: none). The
  /// venue sets it when a room becomes active.
  void setInspectedRoom(SpeakerRoom* room);
  /// The inspected room (lent), or null.
  SpeakerRoom* getInspectedRoom() const { return room_.get(); }

  /// The inspected room's group settings (lent), or null.
  SpeakerComponent* getInspectedComponent() const override;

  // --- Component ---
  /// Lets go of the room, then as Inspector.
  tresult terminate() override;
  /// "focusItem": the node of the inspected room's group settings (null
  /// without a room); others as the node.
  ObjectNode* findChild(const String& name) const override;

 private:
  ObjectReference<SpeakerRoom> room_;
};
