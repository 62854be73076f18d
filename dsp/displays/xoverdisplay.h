#pragma once

#include <cstdint>
#include <vector>

#include "appshell/views/usercontrol.h"
#include "base/interpolators/linearinterpolator.h"
#include "core/object/objectreference.h"
#include "dsp/crossover/icrossovercurvesource.h"
#include "dsp/displays/curvestyle.h"

/// Shows the filter curves of one or more crossover blocks: every active
/// band of every source as one curve across the view, one value per pixel
/// column, over the first source's level range (maxLevel at the top, at row
/// -1.5; minLevel at the bottom, at row height + 2.5). Background, grid and
/// labels come from the skin. Style: "curveWeight" (whole units), "curveColor",
/// "fillEqCurvePaths", "opacity".
///
/// Holds one reference to each source and observes the sources it was given
/// (not those a clone copied); owns its value buffer. GUI thread only.
class XOverDisplay : public UserControl {
  DECLARE_CLASS(XOverDisplay, UserControl)

 public:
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
  /// The active bands' curves; a band whose response cannot be computed is
  /// skipped, and a view without width draws nothing.
  void draw(const DrawEvent& event) override;

  /// The pixel mapping from the view's height: -2 to height + 2.
  void updatePixelMapping();
  const CurveStyle& getCurveStyle() const { return style_; }
  const Core::LinearInterpolator& getLevelMapping() const { return levelMapping_; }
  const Core::LinearInterpolator& getPixelMapping() const { return pixelMapping_; }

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
  std::vector<float> values_;
};
