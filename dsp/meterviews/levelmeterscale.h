#pragma once

#include <cstdint>
#include <string>

#include "appshell/views/usercontrol.h"
#include "core/object/objectreference.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "params/curves/iscalemarks.h"
#include "platform/gui/iimage.h"

class StyleKeyRecorder;

/// The dB scale drawn beside a level meter: "backcolor", ticks and labels
/// of the model's scale curve, rendered once into a bitmap shared through
/// MeterRenderCache::scaleCache() by every scale of the same size and look
/// (style value "cached"); a paint copies it.
///
/// Holds one reference to its model, to the mark source and to its bitmap;
/// observes the model while attached. GUI thread only.
class LevelMeterScale : public UserControl, private MeterDisplayModel::Observer {
  DECLARE_CLASS(LevelMeterScale, UserControl)

 public:
  /// A scale without native view or model (made by class name).
  LevelMeterScale();
  /// The view on bounds for model (retained; may be null: the scale then
  /// renders its background only).
  LevelMeterScale(MeterDisplayModel* model, const Rect& bounds);
  /// Same model and marks (retained once more); no native view, no bitmap.
  LevelMeterScale(const LevelMeterScale& other);
  ~LevelMeterScale() override;

  void onAttached(int32_t word) override;
  void onRemoved(int32_t word) override;
  void onSize(const Point& size) override;
  void onDisplayEvent(const ViewEvent& event) override;
  void onStyleEvent(const ViewEvent& event) override;
  void draw(const DrawEvent& event) override;

  /// Renders (or takes from the cache) the bitmap for the current size and
  /// look.
  void render();
  /// The bitmap's content, reading the look through style.
  void paintScale(IGraphics& port, const StyleKeyRecorder& style) const;

  IImage* getBitmap() const { return bitmap_.get(); }
  MeterDisplayModel* getModel() const { return model_.get(); }
  float getScaleFactor() const { return scaleFactor_; }

 private:
  void meterModelChanged(int32_t code) override;

  ObjectReference<MeterDisplayModel> model_;
  ObjectReference<IImage> bitmap_;
  ObjectReference<IScaleMarks> marks_;
  float scaleFactor_ = 1.f;
  std::string cacheKey_;
  bool observing_ = false;
};
