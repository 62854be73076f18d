#pragma once

#include "appshell/views/usercontrol.h"

/// One of the marks the room canvas shows while a speaker is dragged over
/// it (the forms "SpeakerDragTarget", "SpeakerDragSource" and
/// "SpeakerDragTargetInvalid"): where the speaker would land, where it comes
/// from, and a refusal with its reason. The target mark reads its
/// controller's property "swapping" and shows a swap while it is true.
///
/// Lends its controller (the room canvas, which outlives its marks). GUI
/// thread only.
class SpeakerDragIndicator : public UserControl {
  DECLARE_CLASS_ABSTRACT(SpeakerDragIndicator, UserControl)
 public:
  enum Kind : int32_t { kTarget = 0, kSource = 1, kInvalid = 2 };
  static constexpr const char* kTargetForm = "SpeakerDragTarget";
  static constexpr const char* kSourceForm = "SpeakerDragSource";
  static constexpr const char* kInvalidForm = "SpeakerDragTargetInvalid";
  static constexpr const char* kInvalidText = "Subwoofers and full-range speakers cannot be grouped together";

  /// A mark of kind, the size of a speaker item at (0, 0), reading
  /// controller (lent; may be null).
  SpeakerDragIndicator(int32_t kind, IUnknown* controller);

  int32_t getKind() const { return kind_; }
  IUnknown* getController() override { return controller_; }
  void draw(const DrawEvent& event) override;

 private:
  int32_t kind_;
  IUnknown* controller_;
};
