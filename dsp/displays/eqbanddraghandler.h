#pragma once

#include <cstdint>

#include "appshell/mouse/mousehandler.h"
#include "platform/guivalues/point.h"

class ParamEqCurveDisplay;

/// Tracks one press on a band handle of an EQ display, from press to
/// release. A move drags the handle: the band's frequency and gain follow
/// the pointer less the grab offset (the handle never jumps to the
/// pointer); while modifier 8 (the fine key) is held, the handle moves a
/// twentieth of the pointer's way from where the key went down. Changing
/// the key re-anchors there; releasing it carries on at full speed from
/// where the handle is. A release without any change switches an active
/// band off; a press on an inactive band switches it on (and counts as a
/// change). putBack (Escape) restores what the press found and ends the
/// edit; the rest of the press changes nothing.
///
/// Every change goes through the display's band model. The display is lent:
/// it outlives its handler, which its native view releases at the latest
/// when the view goes.
class EqBandDragHandler : public UserControl::MouseHandler {
 public:
  static constexpr float kFineScale = 0.05f;

  EqBandDragHandler(ParamEqCurveDisplay* display, int32_t band, const Point& offset);

  /// Fine mode from the press's keys, the anchor at the press; the band
  /// becomes the display's selected and the model's current band and its
  /// edit begins; an inactive band is switched on.
  void onBegin() override;
  /// Moves the handle (nothing for move flags 0, or a normal-mode move back
  /// onto the anchor). True.
  bool onMove(int32_t moveFlags) override;
  /// Switches an unchanged active band off, ends the edit and the selection.
  void onRelease(bool canceled) override;
  /// The band's frequency, gain and switch as the press found them, the
  /// edit ended; true when the drag was still under way.
  bool putBack();

  int32_t getBand() const { return band_; }
  const Point& getOffset() const { return offset_; }
  const Point& getAnchor() const { return anchor_; }
  bool isFine() const { return fine_; }
  bool hasChanged() const { return changed_; }

 private:
  ParamEqCurveDisplay* display_;  ///< lent
  Point anchor_;
  Point offset_;
  int32_t band_;
  bool fine_ = false;
  bool changed_ = false;
  bool done_ = false;                ///< put back: the press changes nothing more
  float targetX_ = 0, targetY_ = 0;  ///< where the handle was put last
  float startFreq_ = 0, startGain_ = 0;
  bool startActive_ = false;
};
