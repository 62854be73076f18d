/*
 * Serves scale marks from fixed dB tables, cut to the current range. countMarks and getMark walk
 * the same table by the same rule, skipping entries below min_ and stopping above max_, so indices
 * below the count name the marks that were counted.
 */
#include "dsp/displays/dbaxis.h"

#include <cmath>
#include <span>

#include "core/text/string.h"

DEFINE_CLASS(DbAxis, Object, "DbAxis");

namespace {

// Each table must stay in ascending order, because the walks stop at the first entry above max_.
constexpr float kMajor[] = {-144, -96, -48, -24, -12, 0, 12, 24, 48, 96, 144};
constexpr float kMinor[] = {-144, -96, -72, -48, -36, -24, -18, -12, -6, 0, 6, 12, 18, 24, 36, 48, 72, 96, 144};
constexpr float kWideMajor[] = {-144, -120, -80, -40, -20, 0, 20, 40, 80, 120, 144};
constexpr float kWideMinor[] = {-144, -120, -100, -90, -80, -70, -60, -50, -40, -30, -20, -10, 0,
                                10,   20,   30,   40,  50,  60,  70,  80,  90,  100, 120, 144};

std::span<const float> tableOf(int32_t kind, bool wide) {
  if (kind == 0) return wide ? std::span<const float>(kWideMajor) : std::span<const float>(kMajor);
  if (kind == 1) return wide ? std::span<const float>(kWideMinor) : std::span<const float>(kMinor);
  return {};
}

}  // namespace

tresult DbAxis::queryInterface(const UID& iid, void** out) {
  return provideInterface<IScaleMarks>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void DbAxis::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  float span = max - min;
  // A NaN, infinite, empty or reversed span gives scale 0 instead of a division that getMark would
  // pass on.
  scale_ = std::isfinite(span) && span > 0 ? 1.f / span : 0.f;
}

int32_t DbAxis::countMarks(int32_t kind) const {
  int32_t count = 0;
  for (float v : tableOf(kind, wideTicks_)) {
    if (v < min_) continue;
    if (v > max_) break;
    ++count;
  }
  return count;
}

bool DbAxis::getMark(double& position, String* label, int32_t kind, int32_t index) const {
  std::span<const float> table = tableOf(kind, wideTicks_);
  if (table.empty()) return false;
  // Used when the walk reaches the table's end without a break.
  float value = table.back();
  int32_t counted = 0;
  for (float v : table) {
    if (v < min_) continue;
    if (v > max_ || counted == index) {
      value = v;
      break;
    }
    ++counted;
  }
  // With -24..24 and the narrow major table, index 1 is -12 and its position is 12 / 48 = 0.25.
  position = (static_cast<double>(value) - min_) * scale_;
  if (label) {
    // Blanks stand in for a missing minus sign and a missing tens digit, so that 6, -6 and -12 all
    // take three characters.
    if (value >= 0) label->appendCString(TextEncoding::ASCII, " ");
    if (std::fabs(value) < 10) label->appendCString(TextEncoding::ASCII, " ");
    // The cast cuts towards zero, so half is added away from zero first to round.
    label->appendInt(static_cast<int32_t>(value >= 0 ? value + 0.5f : value - 0.5f));
    if (units_) label->appendCString(TextEncoding::ASCII, " dB");
  }
  return true;
}
