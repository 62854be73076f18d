#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/interpolators/linearinterpolator.h"
#include "base/interpolators/loginterpolator.h"
#include "core/object/objectreference.h"
#include "dsp/displays/curvegrid.h"
#include "dsp/displays/curvestyle.h"
#include "dsp/displays/eqbandcurvecache.h"
#include "dsp/displays/eqfiltercurvecache.h"
#include "dsp/displays/paramdisplay.h"
#include "dsp/eq/ieqbands.h"
#include "dsp/spectrum/ispectrumsource.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"

class EqBandDragHandler;
class SonogramPainter;
struct SpectrumSettings;

/// The interactive view of an EQ block: the curve of every band and filter
/// of its IEqBands and their sum over a logarithmic frequency axis, a handle
/// per band at (frequency, gain) with the band's number beside it, the
/// axes of a CurveGrid (kept in a layer), and in micro mode an info bar for
/// the band under the pointer. The sum is drawn strong with a light fill to
/// 0 dB, a band's own curve faint. A drag moves a band's handle (with a fine mode at a
/// twentieth of the speed while modifier 8 is held; Escape puts the band
/// back), a click switches a band on or off, the wheel over a band changes
/// its q by 0.3; a press on a handle makes its band the model's selected
/// band, whose handle is drawn ringed. A passive display
/// ("CurveSelectDisplay") draws no handles and takes no mouse input.
///
/// Curves are computed when a band or filter changes ("eqBandChanged",
/// "filterChanged": only that one) and when the view's size changes; a
/// paint only adds them up and draws. When the component offers an
/// ISpectrumSource, its spectrum or waterfall is drawn behind the curves,
/// the painter updated at most every kUpdateInterval ms.
///
/// Holds one reference to the band model and to the spectrum source (may be
/// null); owns the painter, the curve buffers and the three layers; observes
/// the band model from its first attachment until it is removed. GUI thread
/// only.
class ParamEqCurveDisplay : public ParamDisplay {
  DECLARE_CLASS(ParamEqCurveDisplay, ParamDisplay)

 public:
  /// Milliseconds between two updates of the spectrum painter.
  static constexpr int64_t kUpdateInterval = 20;
  /// The entries of the band colour table.
  static constexpr int32_t kColorCount = 7;
  /// Bands and filters a display shows at most (a model answering more is
  /// shown with this many).
  static constexpr int32_t kMaxCurves = 1024;
  /// The sum curve's colour unless the style names one ("curveSUM"): the
  /// curve a person reads, so one strong colour.
  static constexpr uint32_t kSumColor = Color::make(0xFF, 0xB4, 0x3C);
  /// The modifier key of the fine drag.
  static constexpr uint32_t kFineKey = 0x8;

  /// A display without band model or native view (made by class name).
  ParamEqCurveDisplay();
  /// The view on size for bands (retained; its IViewCounter becomes the
  /// host, its ISpectrumSource the spectrum source) with the style words.
  /// Without both micro and passive it makes its painter.
  ParamEqCurveDisplay(const Rect& size, IEqBands* bands, StyleFlags style);
  /// The same band model and spectrum source (retained once more), mappings,
  /// styles and settings; its own painter and empty curves; no layers, no
  /// native view.
  ParamEqCurveDisplay(const ParamEqCurveDisplay& other);
  ~ParamEqCurveDisplay() override;

  /// The view maker of EQComponent: a display on source's IEqBands with the
  /// style {style, variant}; answers its native view (the caller's
  /// reference) or null.
  static IUnknown* makeView(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant);

  /// The entry of the colour table band of count bands takes: band x 7 /
  /// count to the nearest integer (halves up), kept within the table.
  static int32_t colorIndexOf(int32_t band, int32_t count);
  /// The style colour name of that entry ("curveLC" ... "curveHC").
  static const char* colorNameOf(int32_t band, int32_t count);
  /// The colour of band of count: its style colour, else the display's own
  /// hue of that entry.
  uint32_t bandColorOf(int32_t band, int32_t count) const;
  /// The micro info bar's text: "%.1fHz" of f below 1000, else "%.1fk" of f /
  /// 1000, then " | %.1fdB" of g unless g is 0.
  static std::string bandInfoText(float freq, float gain);

  // --- view events ---
  /// Observes the band model (first attachment), registers, reads the
  /// content scale, computes the curves, reads the style and builds the
  /// layers.
  void onAttached(int32_t word) override;
  /// Releases the layers, stops observing and unregisters.
  void onRemoved(int32_t word) override;
  /// Curves and layers for the new size.
  void onSize(const Point& size) override;
  /// A new content scale (type 0).
  void onDisplayEvent(const ViewEvent& event) override;
  /// Background, grid layer (or zero line), spectrum, curves and handles.
  void draw(const DrawEvent& event) override;
  /// Hover: the band under the pointer becomes the selected band (and the
  /// current one unless the model's selection is sticky). False when passive.
  bool onMouseMove(const MouseEvent& event) override;
  /// The pointer left: no band selected. False when passive.
  bool onMouseType4(const MouseEvent& event) override;
  /// The wheel (a WheelEvent) over an active band: q + 0.3 (direction 0) or
  /// q - 0.3 (direction 1). False when passive or not over an active band.
  bool onWheel(GuiEvent& event) override;
  /// A drag of the band under the pointer; null when passive, without a band
  /// model or off every band.
  IMouseHandler* createMouseHandler(const MouseEvent& event) override;
  /// Escape during a handle's drag puts the band back as the press found
  /// it (true); false for other keys and without a drag.
  bool onKeyDown(GuiEvent& event) override;
  /// The drag under way (lent; null: none), set by the handler itself.
  void setDragHandler(EqBandDragHandler* handler) { dragHandler_ = handler; }
  /// "eqBandChanged" (band), "eqCurrentChanged", "filterChanged" (filter)
  /// from the band model and "spectrumConfigChanged" from the spectrum
  /// source; each ends by invalidating the view.
  void notify(ISubject* subject, IMessage& message) override;

  // --- what the events above do ---
  /// Every band's and filter's curve and handle data at the view's width;
  /// the pixel mappings and the painter's rectangle from the view's size.
  void updateCurves();
  void readStyle();
  /// Curve and handle opacities, times "disabledOpacity" (0.3) while the
  /// model is bypassed or missing.
  void updateOpacity();
  void buildGridLayer();
  /// Only with a spectrum source: the bitmap the curves are cached in.
  void createCurveBitmap();
  /// The sum, the shown band curves and the handles into port.
  void drawCurves(IGraphics& port);
  void drawBandInfo(IGraphics& port, float freq, float gain);

  /// The band whose handle is at p (client coordinates), or -1; grabOffset
  /// (when given) gets p minus the handle's centre. Active bands (and all
  /// bands with "limitOffSnap" 2) are hit within "handleSnap" pixels, the
  /// first in order winning; an inactive band by its column: the nearest
  /// within a tenth of the width ("limitOffSnap" 1) or anywhere (0).
  int32_t hitTest(const Point& p, Point* grabOffset = nullptr) const;
  /// The band under the pointer, -1 for none.
  int32_t getSelectedBand() const { return selectedBand_; }
  /// Selects band; a change marks the curves dirty and invalidates.
  void selectBand(int32_t band);
  /// The frequency at column x and the level at row y (clamped to the
  /// display range).
  float frequencyAt(float x) const;
  float levelAt(float y) const;

  IEqBands* getBandModel() const { return bands_.get(); }
  ISpectrumSource* getSpectrumSource() const { return spectrum_.get(); }
  /// Lent; null for a display that is both micro and passive.
  SonogramPainter* getPainter() const { return painter_.get(); }
  IBitmap* getGridLayer() const { return gridLayer_.get(); }
  /// The axes of the grid layer (their label boxes for a test).
  const CurveGrid& getGrid() const { return grid_; }
  IBitmap* getCurveBitmap() const { return curveBitmap_.get(); }
  const std::vector<EqBandCurveCache>& getBandCaches() const { return bandCaches_; }
  const std::vector<EqFilterCurveCache>& getFilterCaches() const { return filterCaches_; }
  const std::vector<float>& getSum() const { return sum_; }
  const CurveStyle& getBandCurveStyle() const { return bandStyle_; }
  const CurveStyle& getSumCurveStyle() const { return sumStyle_; }
  const Core::LinearInterpolator& getLevelMapping() const { return levelMapping_; }
  const Core::LinearInterpolator& getPixelYMapping() const { return pixelYMapping_; }
  const Core::LogInterpolator& getFrequencyMapping() const { return frequencyMapping_; }
  const Core::LinearInterpolator& getPixelXMapping() const { return pixelXMapping_; }
  float getContentScale() const { return contentScale_; }
  bool areCurvesDirty() const { return curvesDirty_; }

 private:
  void bindMappings();
  void makePainter();
  void recomputeBand(int32_t band, int32_t width);
  void recomputeFilter(int32_t filter, int32_t width);
  SpectrumSettings sourceSettings(bool withDisplayRange) const;
  void drawZeroLine(IGraphics& port) const;
  void drawSpectrum(IGraphics& port);
  int32_t zeroRow() const;
  ObjectReference<IBitmap> newLayer() const;
  int32_t bandCount() const { return static_cast<int32_t>(bandCaches_.size()); }

  ObjectReference<IEqBands> bands_;
  ObjectReference<ISpectrumSource> spectrum_;
  Core::LinearInterpolator levelMapping_;
  Core::LinearInterpolator pixelYMapping_;
  Core::LogInterpolator frequencyMapping_;
  Core::LinearInterpolator pixelXMapping_;
  CurveStyle bandStyle_;
  CurveStyle sumStyle_;
  std::unique_ptr<SonogramPainter> painter_;
  ObjectReference<IBitmap> gridLayer_;
  CurveGrid grid_;
  ObjectReference<IBitmap> curveBitmap_;
  bool curvesDirty_ = true;
  float contentScale_ = 1.f;
  std::vector<EqBandCurveCache> bandCaches_;
  std::vector<EqFilterCurveCache> filterCaches_;
  std::vector<float> sum_;
  int32_t selectedBand_ = -1;
  EqBandDragHandler* dragHandler_ = nullptr;  ///< lent: lives while it tracks
  int64_t lastUpdate_ = 0;
  bool observing_ = false;
};
