#pragma once

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"

class SpeakerPositionComponent;
class SpeakerRoom;

/// One placed speaker on the room canvas: holds the speaker's item view
/// (its child) and selects the speaker by a click (a press of the primary
/// button released inside the item toggles the selection, alone) or by a
/// context menu request (an unselected live speaker becomes the only
/// selected one; the item, which gets the request first, fills the menu).
/// An absent speaker cannot be selected.
///
/// Holds one reference to its component (the item's controller) and to the
/// room. GUI thread only.
class SpeakerView : public UserControl {
  DECLARE_CLASS_ABSTRACT(SpeakerView, UserControl)
 public:
  /// The view on size (no component or room yet).
  explicit SpeakerView(const Rect& size);
  /// Made by name (UserControl::createByName, with an empty rectangle).
  SpeakerView() = default;

  /// Binds component and room (both retained; may be null).
  void bind(SpeakerPositionComponent* component, SpeakerRoom* room);
  SpeakerPositionComponent* getComponent() const { return component_.get(); }
  SpeakerRoom* getRoom() const { return room_.get(); }

  /// The component's scripting object (lent), or null.
  IUnknown* getController() override;
  /// A handler that toggles the live speaker's selection on a release
  /// inside the view; null for an absent speaker, a press of the secondary
  /// button (the context menu's) or a press that starts a drag.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// Selects an unselected live speaker (alone); never consumes the event.
  bool onContextMenu(GuiEvent& event) override;

 private:
  ObjectReference<SpeakerPositionComponent> component_;
  ObjectReference<SpeakerRoom> room_;
};
