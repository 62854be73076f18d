/*
 * Moves a meter needle in response to readings and timer steps. setValue picks a state and either
 * writes the level at once or starts a fall; onTimer then carries out holds and falls. Both stamp
 * lastWriteTime_, from which later steps measure elapsed time, so they need the same millisecond
 * clock. The peak is handled last in each, after the needle.
 */
#include "dsp/meters/meterballistics.h"

#include <cmath>

#include "core/values/variant.h"
#include "params/parameters/paramref.h"

namespace {

constexpr float kSilentGain = 6.309573e-8f;  // -144 dB
constexpr double kFullMargin = 0.01;         // full scale within 0.01 of the end
constexpr double kRestMargin = 0.01;         // at rest within 0.01 of the rest end
constexpr double kInvertedRestMargin = 0.05;
constexpr double kHoldBand = 0.02;

}  // namespace

void MeterBallistics::setFallTime(double seconds) {
  double ms = seconds * 1000.0;
  // The lower bound also keeps the division in startFall away from zero.
  fallTime_ = ms > 1.0 ? ms : 1.0;  // NaN too
}

double MeterBallistics::levelPosition() const { return ParamRef(level_.get()).getDisplayNormalized(); }

void MeterBallistics::startFall(double target) {
  fallTarget_ = target;
  state_ = MeterBallisticsState::kFalling;
  // Position change per millisecond: a fall time of 500 gives -0.002 on a normal meter, so a step
  // of 100 ms moves the needle by -0.2.
  fallRate_ = (inverted_ ? 1.0 : -1.0) / fallTime_;
}

void MeterBallistics::writeValue(double position, int64_t now) {
  lastWriteTime_ = now;
  ParamRef(level_.get()).setDisplayNormalized(position, false);
  if (listener_) listener_->levelWritten(level_.get());
}

void MeterBallistics::setPeak(double position, int64_t now) {
  peakTime_ = now;
  ParamRef(peak_.get()).setDisplayNormalized(position, false);
}

void MeterBallistics::setValue(float value, int64_t now) {
  if (!level_) return;
  peakSettled_ = false;
  // A NaN passes every "otherwise" test below and would be written as a
  // rise; a meter has nothing to show for it.
  if (std::isnan(value)) return;
  double v = value;
  if (linearInput_) {
    // A gain of 0.1 becomes -20 dB; the threshold keeps zero and negative gains out of the
    // logarithm.
    double db = value < kSilentGain ? -144.0 : 20.0 * std::log10(value);
    v = level_->toNormalized(Variant(db));
    if (std::isnan(v)) return;
  }

  // A frozen needle skips all of this, but v still reaches the peak below.
  if (state_ != MeterBallisticsState::kFrozen) {
    const bool full = inverted_ ? v < kFullMargin : v > 1.0 - kFullMargin;
    const bool low = inverted_ ? v > 1.0 - kInvertedRestMargin : v < kRestMargin;
    if (full) {
      state_ = MeterBallisticsState::kFull;
      // v itself moves to the end, so the peak takes the exact end as well.
      v = end();
      writeValue(v, now);
    } else if (low) {
      if (state_ == MeterBallisticsState::kIdle)
        writeValue(v, now);
      else
        startFall(rest());
    } else {
      double cur = levelPosition();
      // With a normal needle at 0.50, a reading of 0.51 holds, 0.40 starts a fall and 0.60 jumps.
      // Holding restarts the hold time without a write.
      if (v == cur || std::fabs(v - cur) < kHoldBand) {
        state_ = MeterBallisticsState::kHolding;
        lastWriteTime_ = now;
      } else if (inverted_ ? v > cur : v < cur) {
        startFall(v);
      } else {
        state_ = MeterBallisticsState::kSet;
        writeValue(v, now);
      }
    }
  }

  if (peak_) {
    double p = ParamRef(peak_.get()).getDisplayNormalized();
    // A peakTime_ of 0 stands for a peak not taken yet, so the first reading is accepted whatever
    // its height.
    if ((inverted_ ? v < p : v > p) || peakTime_ == 0) setPeak(v, now);
  }
}

bool MeterBallistics::isMoving() const {
  const bool resting = state_ == MeterBallisticsState::kIdle || state_ == MeterBallisticsState::kFrozen;
  return level_ && !(resting && peakSettled_);
}

void MeterBallistics::onTimer(int64_t now) {
  if (!isMoving()) return;
  double x = levelPosition();
  switch (state_) {
    case MeterBallisticsState::kIdle:
    case MeterBallisticsState::kFrozen:
      break;
    case MeterBallisticsState::kFull:
    case MeterBallisticsState::kSet:
    case MeterBallisticsState::kHolding:
      if (now - lastWriteTime_ > kHoldTime) {
        // The first falling step counts from now; otherwise it would include the time held and
        // drop the needle too far.
        lastWriteTime_ = now;
        startFall(rest());
      }
      break;
    case MeterBallisticsState::kFalling: {
      double dt = static_cast<double>(now - lastWriteTime_);
      if (dt <= 0) break;
      x += fallRate_ * dt;
      if (inverted_ ? x > 1.0 - kRestMargin : x < kRestMargin) {
        state_ = MeterBallisticsState::kIdle;
        x = rest();
      } else if (dt > static_cast<double>(kHoldTime) && (inverted_ ? x > fallTarget_ : x < fallTarget_)) {
        x = fallTarget_;
        state_ = MeterBallisticsState::kHolding;
      }
      writeValue(x, now);
      break;
    }
  }
  const bool resting = state_ == MeterBallisticsState::kIdle || state_ == MeterBallisticsState::kFrozen;
  if (!peak_)
    peakSettled_ = resting;
  else if (now > peakTime_ + peakHoldTime_) {
    setPeak(x, now);
    // Settled only if the needle rests while the peak takes its position. isMoving then turns
    // false and timer steps do nothing until a reading or a setter clears the flag.
    peakSettled_ = resting;
  }
}
