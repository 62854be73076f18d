#pragma once

#include <cstdint>
#include <vector>

#include "base/interpolators/linearinterpolator.h"
#include "core/object/objectreference.h"
#include "dsp/displays/curvegrid.h"
#include "dsp/displays/dbaxis.h"
#include "dsp/displays/paramdisplay.h"
#include "dsp/dynamics/idynamicscurve.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/pointf.h"

/// The static transfer curve of a dynamics block (input level across,
/// output level up) with handles to drag its threshold and ratio, read and
/// edited only through the block's IDynamicsCurve. Levels are placed by the
/// threshold range: with the span R (min - max when min + max < 0, else
/// max - min) a level v has the fraction p = v / R, drawn at x = 1 - p and
/// at height 1 - p of the inner rectangle (the client area inset by 1).
/// The grid and the curve are rendered into two bitmaps at the window's
/// scale factor; a paint only copies them and adds the level dot.
///
/// The curve is drawn with the ratio clamped to the range a drag gives
/// (0.001 to 1000) and the knee's half-width to at most |R|, so values a
/// device sends keep it within reach of the view.
///
/// An empty threshold range (R = 0) shows the unity line and takes no drag
/// or wheel; a view 4 pixels wide or high or less takes no drag moves.
///
/// Holds one reference to the source, owns its dB axis and its bitmaps;
/// observes the source from its first attachment until it is removed.
class DynamicsCurveDisplay : public ParamDisplay {
  DECLARE_CLASS(DynamicsCurveDisplay, ParamDisplay)

 public:
  /// Handles, as hit tests answer them.
  enum Handle : int32_t { kNone = -1, kGain = 0, kThreshold = 1, kRatio = 2, kFloor = 3, kThresholdAndRatio = 4 };
  /// Added to a hit beside a handle that still grabs it.
  static constexpr int32_t kNearFlag = 0x10000;

  /// The curve's corner points as fractions of the inner rectangle (x from
  /// the left, y the height from the bottom).
  struct Points {
    PointF start;      ///< P0
    PointF kneeStart;  ///< P1
    PointF kneeEnd;    ///< P2
    PointF end;        ///< Pend
    float thresholdX = 0;
    float floorX = 0;  ///< x0 of an expander
  };

  /// The placeholder of the class factory: no source, no native view.
  DynamicsCurveDisplay();
  /// The view on bounds showing source (retained; its IViewCounter becomes
  /// the host) with the style words; reads the threshold range once.
  DynamicsCurveDisplay(const Rect& bounds, IDynamicsCurve* source, StyleFlags style);
  /// Same source (retained once more), settings and geometry; its own dB
  /// axis; no bitmaps, no native view.
  DynamicsCurveDisplay(const DynamicsCurveDisplay& other);
  ~DynamicsCurveDisplay() override;

  /// The view maker DynamicsComponent uses: a display on source's
  /// IDynamicsCurve with the style {style, variant}; answers its native view
  /// (the caller's reference) or null.
  static IUnknown* makeView(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant);

  // --- view events ---
  void onAttached(int32_t word) override;
  void onRemoved(int32_t word) override;
  void onSize(const Point& size) override;
  /// A new content scale (type 0): renders again.
  void onDisplayEvent(const ViewEvent& event) override;
  void draw(const DrawEvent& event) override;
  /// Hover: highlights the handle exactly under the pointer.
  bool onMouseMove(const MouseEvent& event) override;
  /// The wheel (a WheelEvent) over the threshold handle changes the knee by
  /// 0.3 dB; false elsewhere.
  bool onWheel(GuiEvent& event) override;
  /// A drag of the handle under (or beside) the pointer; null for none.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// "dynamicsChanged" from the source: geometry and curve again.
  void notify(ISubject* subject, IMessage& message) override;

  // --- what the views and tests read ---
  /// The handle at p (client coordinates), with kNearFlag for a click beside
  /// one; grabOffset (when given) gets p minus the handle's position.
  int32_t hitTest(const Point& p, Point* grabOffset = nullptr) const;
  /// Draws the curve bitmap's content into port (background, grid bitmap,
  /// fill, curve, handles).
  void paintCurve(IGraphics& port) const;
  /// Draws the grid and its labels into port over the inner rectangle, in
  /// the dark look of the other curve views (CurveGrid's colours): a line
  /// at every levelStep inside the range across and up, labelled on a
  /// backing (none on the frame's edges).
  void paintGrid(IGraphics& port) const;
  /// The dB between two grid lines: a round step that keeps at most five.
  float levelStep() const;
  /// The label boxes of the last grid paint.
  const std::vector<Rect>& labelBoxes() const { return axes_.labelBoxes(); }
  /// The corner points of the current geometry.
  Points getPoints() const;
  /// The pixel of a fraction of the inner rectangle.
  PointF toPixel(PointF fraction) const;
  /// The height fraction of the curve at input fraction x.
  float heightAt(float x) const;
  float getLevelSpan() const { return span_; }
  int32_t getHighlighted() const { return highlighted_; }
  IDynamicsCurve* getSource() const { return source_.get(); }
  DbAxis* getAxis() const { return axis_.get(); }
  IBitmap* getCurveBitmap() const { return curve_.get(); }
  IBitmap* getGridBitmap() const { return grid_.get(); }
  float getScaleFactor() const { return scaleFactor_; }

  // --- dragging (the drag handler calls these) ---
  void beginDrag(int32_t handle, const Point& offset, const MouseEvent& press);
  void dragTo(const MouseEvent& event);
  void endDrag();

 private:
  class DragHandler;

  void readRange();
  void readStyle();
  void updateScales();
  void updateGeometry();
  void renderGrid();
  void renderCurve();
  void editHandle(int32_t handle, bool begin);
  void drawLevelDot(IGraphics& port) const;
  bool hasRange() const { return span_ != 0.f; }
  int32_t typeOf() const;

  ObjectReference<IDynamicsCurve> source_;
  Core::LinearInterpolator unitScale_;
  Core::LinearInterpolator xScale_;
  Core::LinearInterpolator yScale_;
  float threshold_ = 0;  ///< T
  float slope_ = 1;      ///< S
  float gain_ = 0;       ///< G
  float knee_ = 0;       ///< K
  float kneeA_ = 0;
  float kneeB_ = 0;
  ObjectReference<DbAxis> axis_;
  mutable CurveGrid axes_;  // the look of the grid, and the boxes of its labels
  ObjectReference<IBitmap> grid_;
  ObjectReference<IBitmap> curve_;
  float rangeMax_ = 0;
  float rangeMin_ = 0;
  float span_ = 0;  ///< R
  float inverseSpan_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  float scaleFactor_ = 1.f;
  int32_t highlighted_ = kNone;
  uint32_t outlineColor_ = 0;
  bool observing_ = false;
  // The drag in progress.
  int32_t dragHandle_ = kNone;
  PointF dragOffset_;
  Point anchor_;
  bool fine_ = false;
};
