#pragma once

#include <cstdint>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "base/interpolators/linearinterpolator.h"
#include "core/object/objectreference.h"
#include "dsp/crossover/icrossovercurvesource.h"
#include "dsp/displays/curvegrid.h"
#include "dsp/displays/curvestyle.h"

/// Shows the filter curves of one or more crossover blocks: per source (an
/// output) the sum of its active bands as one curve in the source's own
/// colour, one value per pixel column, over the first source's display range
/// raised to at least kHeadroom dB at the top (that level at row -1.5;
/// minLevel at the bottom, at row height + 2.5), on the background with the frequency and level axes of a
/// CurveGrid. A source without an active band draws no curve. Style:
/// "curveWeight" (whole units), "curveColor" (the first source's colour),
/// "fillEqCurvePaths", "opacity", "displayback".
///
/// Holds one reference to each source and observes the sources it was given
/// (not those a clone copied); owns its value buffer. GUI thread only.
class XOverDisplay : public UserControl {
  DECLARE_CLASS(XOverDisplay, UserControl)

 public:
  /// The least level at the top edge, so a pass band at 0 dB shows.
  static constexpr float kHeadroom = 6.f;
  /// A display without native view (made by class name).
  XOverDisplay();
  /// The view on size, no style words, no title.
  explicit XOverDisplay(const Rect& size);
  /// Copies the sources (retained, not observed), the mappings and the
  /// style; no native view.
  XOverDisplay(const XOverDisplay& other);
  ~XOverDisplay() override;

  /// Appends source (retained and observed; null is ignored). The first
  /// source sets the level range from its display range.
  void addSource(ICrossoverCurveSource* source);
  int32_t countSources() const { return static_cast<int32_t>(sources_.size()); }

  /// "curveChanged" from a source invalidates the view.
  void notify(ISubject* subject, IMessage& message) override;
  void onAttached(int32_t word) override;
  void onSize(const Point& size) override;
  /// Background, axes, then each source's curve; a band whose response
  /// cannot be computed is skipped, and a view without width draws nothing.
  void draw(const DrawEvent& event) override;

  /// The pixel mapping from the view's height: -2 to height + 2.
  void updatePixelMapping();
  const CurveStyle& getCurveStyle() const { return style_; }
  const Core::LinearInterpolator& getLevelMapping() const { return levelMapping_; }
  const Core::LinearInterpolator& getPixelMapping() const { return pixelMapping_; }
  /// The axes (their label boxes after a draw).
  const CurveGrid& getGrid() const { return grid_; }
  /// The colour of the index-th source's curve.
  uint32_t colorOf(int32_t index) const;

 private:
  void bindStyle();

  struct Source {
    ObjectReference<ICrossoverCurveSource> curve;
    bool observed = false;  ///< added to this display (a clone's copies are not)
  };

  std::vector<Source> sources_;
  Core::LinearInterpolator levelMapping_;
  Core::LinearInterpolator pixelMapping_;
  CurveStyle style_;
  CurveGrid grid_;
  uint32_t back_ = CurveGrid::kBack;
  std::vector<float> values_;
  std::vector<float> sum_;
};
