#pragma once

#include <cstdint>
#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meterviews/meterlook.h"
#include "platform/gui/iimage.h"

class StyleKeyRecorder;

/// A level meter: bars, peak-hold lines, dots, the gain-reduction bar and
/// the loudness markers of a MeterDisplayModel, with a readout line and a
/// tooltip under the pointer. Everything static (the background with its
/// scale and the fully lit bands) is rendered once into two bitmaps shared
/// through MeterRenderCache::displayCache() by every meter of the same
/// size and look (style value "cached"); a paint copies strips of them
/// sized by the current values. A click asks the model's message target to
/// "resetLevels".
///
/// Holds one reference to its model (from construction to destruction) and
/// to its bitmaps; observes the model while attached. Values that are not
/// finite numbers draw as missing. GUI thread only.
class LevelMeterDisplay : public UserControl, private MeterDisplayModel::Observer {
  DECLARE_CLASS(LevelMeterDisplay, UserControl)

 public:
  /// Native view style bit of an opaque meter.
  static constexpr uint32_t kOpaque = 0x10;

  /// A meter without native view or model (made by class name).
  LevelMeterDisplay();
  /// The view on bounds (style bit kOpaque) showing model (retained; may be
  /// null).
  LevelMeterDisplay(MeterDisplayModel* model, const Rect& bounds);
  /// Same model (retained once more); no native view, no bitmaps.
  LevelMeterDisplay(const LevelMeterDisplay& other);
  ~LevelMeterDisplay() override;

  // --- view events ---
  void onAttached(int32_t word) override;
  void onRemoved(int32_t word) override;
  void onSize(const Point& size) override;
  void onDisplayEvent(const ViewEvent& event) override;
  void onStyleEvent(const ViewEvent& event) override;
  void draw(const DrawEvent& event) override;
  /// A TooltipEvent: show, update (move) and hide.
  bool onTooltip(GuiEvent& event) override;
  /// A left click sends "resetLevels" to the model's message target.
  bool onMouseDown(const MouseEvent& event) override;
  /// The model's message target.
  IUnknown* getController() override;

  // --- what the views and tests read ---
  /// Renders (or takes from the cache) the two bitmaps for the current size
  /// and look.
  void render();
  /// The background bitmap's content for the look of the last render.
  void paintBackground(IGraphics& port) const;
  /// The band bitmap's content for the look of the last render: three
  /// strips (channel 1, channel 2, dots) along the whole client length.
  void paintBands(IGraphics& port) const;
  /// The tooltip text at p (client coordinates), UTF-8.
  std::string tooltipText(const Point& p) const;
  /// The key the current size and look render under.
  std::string renderKey(const StyleKeyRecorder& style) const;
  /// Channels shown: 2 for a loudness model, else the model's count; 0
  /// without a model.
  int32_t shownChannels() const;

  MeterDisplayModel* getModel() const { return model_.get(); }
  const MeterLayout& getLayout() const { return look_.layout; }
  IImage* getBandBitmap() const { return bands_.get(); }
  IImage* getBackgroundBitmap() const { return background_.get(); }
  float getScaleFactor() const { return scaleFactor_; }
  bool isPointerInside() const { return pointerInside_; }
  const std::string& getTooltip() const { return tooltip_; }

 private:
  void meterModelChanged(int32_t code) override;
  /// The display position of role entry c, -1 when missing or not finite.
  float valueOf(int32_t role, int32_t channel) const;
  float loudnessOf(int32_t index) const;
  void drawValues(IGraphics& port) const;
  void drawLoudness(IGraphics& port) const;
  void drawReduction(IGraphics& port) const;
  void drawPointer(IGraphics& port) const;

  ObjectReference<MeterDisplayModel> model_;
  ObjectReference<IImage> bands_;
  ObjectReference<IImage> background_;
  ObjectReference<IImage> overlay_;
  bool pointerInside_ = false;
  Point pointer_;
  float scaleFactor_ = 1.f;
  MeterLook look_;
  bool observing_ = false;
  std::string tooltip_;
};
