/*
 * Places whole-second marks along a time axis: setSpan turns a signed span into the first second,
 * a scale and a mark count, and countMarks and getMark answer from those stored values.
 */
#include "dsp/spectrum/sonogramtimecurve.h"

#include <cmath>

#include "core/text/string.h"

DEFINE_CLASS(SonogramPainter::TimeCurve, Object, "SonogramPainter::TimeCurve");

tresult SonogramPainter::TimeCurve::queryInterface(const UID& iid, void** out) {
  return provideInterface<IScaleMarks>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void SonogramPainter::TimeCurve::setSpan(float t) {
  if (!std::isfinite(t)) t = 0.f;
  // Far more seconds than any view has pixels: the marks stop at the bound.
  const float bound = static_cast<float>(kMaxMarks);
  if (t < -bound) t = -bound;
  if (t > bound) t = bound;
  span_ = t;
  // The cast truncates towards zero, which for a negative span is already the ceiling: -5.5 gives
  // first_ -5 and six marks, with mark 0 at 0.5 / 5.5 and mark 5 at 1.
  const int32_t whole = static_cast<int32_t>(t);
  first_ = t > static_cast<float>(whole) ? whole + 1 : whole;
  if (t < 0.f) scale_ = -1.f / t;
  const int32_t count = 1 - first_;
  count_ = count < 0 ? 0 : (count > kMaxMarks ? kMaxMarks : count);
}

int32_t SonogramPainter::TimeCurve::countMarks(int32_t kind) const { return kind == 0 || kind == 1 ? count_ : 0; }

bool SonogramPainter::TimeCurve::getMark(double& position, String* label, int32_t, int32_t index) const {
  position = (std::trunc(static_cast<double>(span_)) - span_ + index) * scale_;
  if (label) {
    label->appendInt(index + first_);
    if (units_) label->appendCString(TextEncoding::ASCII, " s");
  }
  return true;
}
