#pragma once
// What the display tests share: a recording port whose calls read as text,
// the points of a recorded path, pixels of a rendered view, and styles set
// on a view.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/gui/graphics/pointf.h"
#include "platform/gui/views/viewrenderer.h"

/// A recording port: draw into port, then read calls().
struct RecordingPort {
  ObjectReference<IGraphicsRecording> recording = adoptReference(GetGraphicsHelper()->createRecording());
  ObjectReference<IGraphics> port = adoptReference(GetGraphicsHelper()->createRecordingGraphics(recording.get()));

  IGraphics& operator*() const { return *port; }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < recording->countCalls(); ++i) out.emplace_back(recording->getCall(i));
    return out;
  }
  /// The calls that start with prefix.
  std::vector<std::string> callsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

/// The calls view makes when it draws its whole client area.
inline std::vector<std::string> recordedCalls(INativeView* view) {
  auto recording = adoptReference(ViewRenderer::record(view));
  std::vector<std::string> out;
  for (int32_t i = 0; recording && i < recording->countCalls(); ++i) out.emplace_back(recording->getCall(i));
  return out;
}

/// The points of a recorded "strokePath [M x y L x y ...]" or "fillPath" call.
inline std::vector<PointF> pathPoints(const std::string& call) {
  std::vector<PointF> out;
  size_t open = call.find('['), close = call.find(']');
  if (open == std::string::npos || close == std::string::npos) return out;
  std::istringstream in(call.substr(open + 1, close - open - 1));
  std::string op;
  while (in >> op) {
    if (op == "Z") continue;
    int points = op == "C" ? 3 : 1;
    for (int i = 0; i < points; ++i) {
      PointF p;
      in >> p.x >> p.y;
      out.push_back(p);
    }
  }
  return out;
}

/// The colour word of pixel (x, y) of a bitmap of this library.
inline uint32_t pixelOf(IBitmap* bitmap, int32_t x, int32_t y) {
  return bitmap ? static_cast<CairoBitmap*>(bitmap)->getPixel(x, y) : 0u;
}

/// The colour word as "#RRGGBBAA", as recorded calls write it.
inline std::string colorText(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24);
  return text;
}

/// The contrast ratio of two colours (1 .. 21), as readability guidelines
/// measure it; 4.5 is the least for small text.
inline double contrastOf(uint32_t a, uint32_t b) {
  auto luminance = [](uint32_t c) {
    auto channel = [](uint32_t v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(Color::red(c)) + 0.7152 * channel(Color::green(c)) + 0.0722 * channel(Color::blue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The colour word of a recorded call's "#RRGGBBAA" at or after from.
inline uint32_t colorIn(const std::string& call, size_t from = 0) {
  const size_t at = call.find('#', from);
  if (at == std::string::npos) return 0;
  const uint32_t v = static_cast<uint32_t>(std::stoul(call.substr(at + 1, 8), nullptr, 16));
  return Color::make(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
