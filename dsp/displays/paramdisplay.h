#pragma once

#include <cstdint>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "dsp/curves/iviewcounter.h"
#include "dsp/displays/curvehandlepainter.h"
#include "platform/gui/iimage.h"

/// The base of the curve displays of DSP components: a custom-drawn view
/// bound to the component it shows (through the component's IViewCounter,
/// so the component sends curve messages only while a display shows it),
/// with a background image "backimage" or colour "displayback" from its
/// style, the two modes of its second style word (micro: bit 2, passive:
/// bit 8) and the band-handle painter subclasses draw with.
///
/// Holds one reference to its host and to the background image. The host is
/// told addView from the first attachment to a window until the display is
/// removed from it (once, however often it is attached).
class ParamDisplay : public UserControl {
  DECLARE_CLASS(ParamDisplay, UserControl)

 public:
  static constexpr uint32_t kMicro = 2;
  static constexpr uint32_t kPassive = 8;

  /// A display without native view, host or style (made by class name).
  ParamDisplay();
  /// The view on size with the two style words and no title; host is
  /// retained (may be null).
  ParamDisplay(const Rect& size, IViewCounter* host, StyleFlags style);
  /// A fresh view without native view sharing the host (retained) and the
  /// settings; not registered.
  ParamDisplay(const ParamDisplay& other);
  ~ParamDisplay() override;

  /// The touch adapter of UserControl, asking for gestures 4 and 3 (priority
  /// 2 when the touch is on this view, else 1), then 0x200000 and 0x400000
  /// (priority 1).
  ITouchHandler* createTouchHandler(const TouchEvent& event) override;
  /// Counts this display with the host once; reads "backimage" and
  /// "displayback" (default the current colour).
  void onAttached(int32_t word) override;
  /// Uncounts it when counted.
  void onRemoved(int32_t word) override;
  /// The background: the image scaled over the client area, else the update
  /// area filled with the background colour.
  void draw(const DrawEvent& event) override;

  IViewCounter* getHost() const { return host_.get(); }
  bool isRegistered() const { return registered_; }
  bool isMicro() const { return micro_; }
  bool isPassive() const { return passive_; }
  uint32_t getBackgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(uint32_t color) { backgroundColor_ = color; }
  /// Lent; null when the style has none.
  IImage* getBackgroundImage() const { return backgroundImage_.get(); }
  CurveHandlePainter& getHandlePainter() { return handlePainter_; }

 protected:
  CurveHandlePainter handlePainter_;

 private:
  ObjectReference<IViewCounter> host_;
  ObjectReference<IImage> backgroundImage_;
  uint32_t backgroundColor_ = 0xFF000000u;
  bool registered_ = false;
  bool micro_ = false;
  bool passive_ = false;
};
