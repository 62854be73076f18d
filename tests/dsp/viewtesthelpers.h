#pragma once
// What the display tests share: a recording port whose calls read as text,
// the points of a recorded path, pixels of a rendered view, and styles set
// on a view.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/graphics/cairo/cairobitmap.h"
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
