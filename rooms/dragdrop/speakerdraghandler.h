#pragma once

#include <cstdint>
#include <vector>

#include "appshell/drag/draghandler.h"
#include "core/object/objectreference.h"
#include "platform/guivalues/point.h"
#include "rooms/dragdrop/iitemdroptarget.h"
#include "rooms/dragdrop/speakerdropplacement.h"

class RoomEditView;
class SpeakerComponent;
class SpeakerDragIndicator;
class SpeakerGroupView;
class SpeakerPosition;

/// The drop side of a speaker drag over the room canvas: accepts live
/// speakers (network items) and absent speakers' positions, shows where the
/// speaker would land (snapped to the grid, moved to the nearest free spot
/// when its own is taken), refuses a subwoofer among full-range speakers
/// and the other way round, and on the drop places, moves, swaps or
/// replaces positions of the room.
///
/// Holds the accepted items, the dragged position and component and its
/// three marks (children of the canvas's first layer while it lives); the
/// canvas is lent (its native view is held by the base). GUI thread only.
class SpeakerDragHandler : public DragHandler, public IItemDropTarget {
  DECLARE_CLASS_ABSTRACT(SpeakerDragHandler, DragHandler)
 public:
  /// A handler for a drag of session's items over view, with drop result
  /// DropResult::kTargetPlaces set on the session, or null (nothing accepted: the canvas refuses the
  /// drag). Count 1 for the caller.
  static IDragHandler* create(RoomEditView* view, IDragSession* session);

  explicit SpeakerDragHandler(RoomEditView* view);
  ~SpeakerDragHandler() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(DragHandler)

  /// Network items and positions (made the marks on the first); null for
  /// anything else.
  ObjectReference<IUnknown> filterItem(IUnknown* item, IUnknown* context) override;

  bool dragEnter(const DragEvent& event) override;
  bool dragOver(const DragEvent& event) override;
  bool drop(const DragEvent& event) override;

  bool canDropOnItem(const Variant& itemIndex, DropResult& result) override;

  /// Chooses the drop point for the pointer at p (the grid, the free spot,
  /// the swap state).
  void snapDropPoint(Point p);
  /// candidate's edges inside the first layer's frame.
  bool isInsideRoom(const Rect& candidate) const;
  /// Whether candidate may take the dragged speaker, against every placed
  /// speaker of the room but the dragged one.
  bool isFree(const Rect& candidate) const;

  Point getDropPoint() const { return dropPoint_; }
  SpeakerGroupView* getTargetGroupView() const { return targetGroupView_.get(); }
  SpeakerPosition* getDraggedPosition() const { return draggedPosition_.get(); }
  SpeakerComponent* getDraggedComponent() const { return draggedComponent_.get(); }
  SpeakerDragIndicator* getIndicator(int32_t kind) const;

 private:
  /// The marks by kind: the native view held, its control lent (it lives
  /// as long as its native view).
  struct Mark {
    ObjectReference<INativeView> view;
    SpeakerDragIndicator* control = nullptr;
  };

  void makeIndicators();
  std::vector<SpeakerDropPlacement::Placed> placedOthers() const;
  bool draggedInRoom() const;
  static void moveMark(const Mark& mark, Point to);

  RoomEditView* roomView_;  // lent: its native view is held by the base
  ObjectReference<SpeakerGroupView> targetGroupView_;
  Point dropPoint_ = SpeakerDropPlacement::kNowhere;
  Point lastPoint_{-1, -1};
  ObjectReference<SpeakerPosition> draggedPosition_;
  ObjectReference<SpeakerComponent> draggedComponent_;
  Mark marks_[3];
};
