#pragma once

#include <cstdint>

class IUnknown;
class NativeView;

/// The forms of the room canvas made by name for a controller: a placed
/// speaker's item "SpeakerGroupItem" (SpeakerItemView, for its
/// SpeakerPositionComponent) and the drag marks "SpeakerDragTarget",
/// "SpeakerDragSource" and "SpeakerDragTargetInvalid" (SpeakerDragIndicator,
/// reading the room canvas). The canvas makes the same views itself; these
/// let anything else that asks by name (a test, a screenshot) have them.
class RoomItemForms {
 public:
  /// The item for controller (a position's component, lent for the call;
  /// anything else: an empty card), count 1 for the caller; null when it
  /// cannot be made.
  static NativeView* makeSpeakerItem(IUnknown* controller);
  /// The drag mark of kind (SpeakerDragIndicator::Kind) reading controller
  /// (the room canvas, lent; it outlives its marks), count 1 for the
  /// caller; null when it cannot be made.
  static NativeView* makeDragMark(int32_t kind, IUnknown* controller);
};
