/*
 * Draws a fixed text on a plain background through its base class.
 */
#include "dsp/geq/geqbanddisplay.h"

DEFINE_CLASS(GEQBandDisplay, GEQDisplay, "GEQBandDisplay");

void GEQBandDisplay::draw(const DrawEvent& event) { drawPlaceholder(event, "This is the GEQ Band Display"); }
