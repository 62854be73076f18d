#pragma once

#include <cstdint>

#include "rooms/views/roomcontrol.h"
#include "rooms/views/roomgrid.h"

class IDragSession;
class NativeView;
class SpeakerNetworkItem;
class SpeakerPosition;

/// The room canvas: every placed speaker of its room as an item at its
/// stored location, one layer per group (SpeakerGroupView), each item in a
/// SpeakerView. It is the drop target of speakers dragged from the network
/// list or across the canvas (through the drop handler maker the drag and
/// drop layer installs, setDropHandlerMaker) and the source of drags
/// of placed speakers (startDrag). While the room has no speaker and the
/// network browser shows, it shows a hint where to drag them.
///
/// Style "RoomEditView": "gridX", "gridY" (steps; 40 when missing or not
/// above 0), "paddingTop" (0), "masterNode", "textcolor", "textfont",
/// "backcolor" (the drag's background).
///
/// Its scripting object answers "swapping" and "compatibleDrop", which the
/// drag marks read. Holds its room and child views (RoomControl). GUI
/// thread only.
class RoomEditView : public RoomControl {
  DECLARE_CLASS_ABSTRACT(RoomEditView, RoomControl)
 public:
  static constexpr const char* kStyleName = "RoomEditView";
  static constexpr const char* kEmptyHint = "Drag speakers here to create a new group.";
  static constexpr int32_t kDefaultGrid = 40;
  static constexpr int32_t kHintInset = 40;

  /// The canvas on size (empty: the native view's default), styled
  /// "RoomEditView", with no room.
  explicit RoomEditView(const Rect& size);
  /// Made by name (UserControl::createByName, with an empty rectangle).
  RoomEditView() = default;

  /// The grid of a canvas of width x height from the style's metrics: a
  /// step that is not above 0 (after truncation) is the default; each
  /// offset is half the remainder, the top one plus paddingTop.
  static RoomGrid gridFor(float gridX, float gridY, float paddingTop, int32_t width, int32_t height);

  /// Makes the drop side of a drag over view: a handler (count 1 for the
  /// caller), or null when the canvas refuses the drag.
  using DropHandlerMaker = IDragHandler* (*)(RoomEditView* view, IDragSession* session);
  /// Installs maker for every canvas (null: every canvas refuses drops).
  /// The rooms library installs the speaker drag handler's.
  static void setDropHandlerMaker(DropHandlerMaker maker);

  /// The canvas as the form Venue::kRoomView (FormFactory): a new canvas
  /// with no room, its native view's one reference the caller's; null when
  /// none can be made.
  static NativeView* makeForm();

  void rebuild() override;

  /// The position whose speaker view's frame contains p (lent), or null.
  SpeakerPosition* positionAt(Point p) const;
  /// The first position, in group order and each group's own order, whose
  /// live speaker is item (lent), or null.
  SpeakerPosition* positionOfItem(const SpeakerNetworkItem* item) const;

  /// Drags the speaker of position (its live network item, or the position
  /// itself while the speaker is absent) until the drag ends. Refused
  /// (false) without a room, in a locked room, or when no drag can be made.
  /// A live speaker released where no view takes drags (outside the room
  /// canvas) leaves the venue; a drag canceled or refused changes nothing
  /// here.
  bool startDrag(SpeakerPosition* position);

  bool isSwapping() const { return swapping_; }
  /// Signals "propertyChanged" when the flag changes.
  void setSwapping(bool state);
  bool isCompatibleDrop() const { return compatibleDrop_; }
  void setCompatibleDrop(bool state) { compatibleDrop_ = state; }

  /// "swapping", "compatibleDrop"; others as UserControl.
  bool getProperty(Variant& value, const CString& name) override;

  void draw(const DrawEvent& event) override;
  void onSize(const Point& size) override;
  bool onMouseDown(const MouseEvent& event) override;
  bool onGesture(const GestureEvent& event) override;
  ITouchHandler* createTouchHandler(const TouchEvent& event) override;
  /// The installed maker's handler for the drag's session; null without a
  /// maker.
  IDragHandler* createDragHandler(const DragEvent& event) override;

 protected:
  /// Styles the native view of a canvas made by name as the constructor
  /// does.
  void nativeViewMade() override;

 private:
  bool swapping_ = false;
  bool compatibleDrop_ = true;
};
