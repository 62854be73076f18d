#pragma once

#include "dsp/geq/geqdisplay.h"

/// Stands in for the graphic EQ curve display: the background and the text
/// "This is the GEQ Curve Display". Observes nothing, caches nothing.
class GEQCurveDisplay : public GEQDisplay {
  DECLARE_CLASS(GEQCurveDisplay, GEQDisplay)

 public:
  GEQCurveDisplay() = default;
  explicit GEQCurveDisplay(const Rect& size) : GEQDisplay(size) {}
  GEQCurveDisplay(const GEQCurveDisplay& other) = default;

  void draw(const DrawEvent& event) override;
};
