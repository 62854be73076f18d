/*
 * Records path calls as a list of segments with up to three points each, which apply replays into
 * a cairo context and describe writes as text. Points with a coordinate that is not finite are
 * refused on entry, so neither has to check for them. The from method recognises paths of this
 * class behind the interface, for the drawing port and for copyOf.
 */
#include "platform/gui/graphics/cairo/cairopath.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "platform/gui/graphics/safenumber.h"

namespace {

bool finite(PointF p) { return isFiniteNumber(p.x) && isFiniteNumber(p.y); }

void appendPoint(std::string& s, PointF p) {
  char buffer[64];
  // Six significant digits are kept, so 1234567 is written as 1.23457e+06. Two such numbers fit
  // the buffer easily.
  std::snprintf(buffer, sizeof buffer, " %g %g", static_cast<double>(p.x), static_cast<double>(p.y));
  s += buffer;
}

}  // namespace

void CairoPath::moveTo(PointF p) {
  if (!finite(p)) return;
  segments_.push_back({'M', {p}});
  hasPoint_ = true;
}

void CairoPath::lineTo(PointF p) {
  if (!finite(p)) return;
  // With no point to start from, a line becomes a move, as cairo_line_to itself does.
  segments_.push_back({hasPoint_ ? 'L' : 'M', {p}});
  hasPoint_ = true;
}

void CairoPath::bezierTo(PointF c1, PointF c2, PointF p) {
  // One bad point drops the whole curve, since the remaining points would describe another shape.
  if (!finite(c1) || !finite(c2) || !finite(p)) return;
  if (!hasPoint_) {
    // A curve with no start begins at its first control point, as cairo_curve_to does.
    segments_.push_back({'M', {c1}});
    hasPoint_ = true;
  }
  segments_.push_back({'C', {c1, c2, p}});
}

void CairoPath::closeFigure() {
  if (hasPoint_) segments_.push_back({'Z', {}});
}

void CairoPath::addRect(const Rect& r) {
  // A float holds whole numbers exactly up to 16777216; larger edges may be rounded.
  auto f = [](int32_t v) { return static_cast<float>(v); };
  moveTo({f(r.left), f(r.top)});
  lineTo({f(r.right), f(r.top)});
  lineTo({f(r.right), f(r.bottom)});
  lineTo({f(r.left), f(r.bottom)});
  closeFigure();
}

void CairoPath::apply(cairo_t* cr) const {
  cairo_new_path(cr);
  for (const Segment& s : segments_) {
    auto x = [&](int i) { return safeCoordinate(s.p[i].x); };
    auto y = [&](int i) { return safeCoordinate(s.p[i].y); };
    switch (s.op) {
      case 'M':
        cairo_move_to(cr, x(0), y(0));
        break;
      case 'L':
        cairo_line_to(cr, x(0), y(0));
        break;
      case 'C':
        cairo_curve_to(cr, x(0), y(0), x(1), y(1), x(2), y(2));
        break;
      default:
        cairo_close_path(cr);
        break;
    }
  }
}

std::string CairoPath::describe() const {
  std::string s;
  for (const Segment& seg : segments_) {
    if (!s.empty()) s += ' ';
    s += seg.op;
    // Only this many entries of p carry meaning for the operation.
    int points = seg.op == 'C' ? 3 : seg.op == 'Z' ? 0 : 1;
    for (int i = 0; i < points; ++i) appendPoint(s, seg.p[i]);
  }
  return s;
}

tresult CairoPath::queryInterface(const UID& iid, void** out) {
  if (iid == kClassId) {
    retain();
    *out = this;
    return kResultOk;
  }
  return UnknownImplementation<IGraphicsPath>::queryInterface(iid, out);
}

CairoPath* CairoPath::from(IGraphicsPath* path) {
  void* out = nullptr;
  if (!path || path->queryInterface(kClassId, &out) != kResultOk) return nullptr;
  auto* p = static_cast<CairoPath*>(out);
  p->release();  // lent: the caller's path keeps it alive
  return p;
}

CairoPath* CairoPath::copyOf(IGraphicsPath* path) {
  CairoPath* source = from(path);
  if (!source) return nullptr;
  auto* copy = new (std::nothrow) CairoPath;
  if (copy) {
    // The segments are copied, so later changes to either path leave the other alone.
    copy->segments_ = source->segments_;
    copy->hasPoint_ = source->hasPoint_;
  }
  return copy;
}
