#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

struct Rect;

/// Makes the curve display of a DSP component, for the component's view
/// factory. The library that holds the displays installs one per component
/// class; until then those components make no views.
///
/// source is the component's curve interface (IEqBands of an EQ,
/// IDynamicsCurve of a dynamics block), lent for the call (a display
/// retains what it keeps); bounds is the view's size; style and variant are
/// the display's two style words. Answers a new view (one reference, the
/// caller's) or null.
/// The name under which an EQ or dynamics component makes its curve
/// display.
constexpr const char* kCurveDisplayView = "CurveDisplay";

using CurveViewMaker = IUnknown* (*)(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant);
