#pragma once

#include "dsp/geq/geqdisplay.h"

/// Stands in for the graphic EQ band display: the background and the text
/// "This is the GEQ Band Display". Observes nothing, caches nothing.
class GEQBandDisplay : public GEQDisplay {
  DECLARE_CLASS(GEQBandDisplay, GEQDisplay)

 public:
  GEQBandDisplay() = default;
  explicit GEQBandDisplay(const Rect& size) : GEQDisplay(size) {}
  GEQBandDisplay(const GEQBandDisplay& other) = default;

  void draw(const DrawEvent& event) override;
};
