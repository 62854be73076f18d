/*
 * Draws a fixed text on a plain background through its base class.
 */
#include "dsp/geq/geqcurvedisplay.h"

DEFINE_CLASS(GEQCurveDisplay, GEQDisplay, "GEQCurveDisplay");

void GEQCurveDisplay::draw(const DrawEvent& event) { drawPlaceholder(event, "This is the GEQ Curve Display"); }
