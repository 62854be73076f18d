#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "params/parameters/iparameter.h"

/// The state of a meter needle's movement.
enum class MeterBallisticsState : int32_t {
  kIdle = 0,     ///< at rest; readings are written as they come
  kFull = 1,     ///< the last reading was at full scale; the needle sits at the end
  kSet = 2,      ///< the last reading rose; the needle jumped to it
  kFalling = 3,  ///< the needle moves towards the fall target at the fall rate
  kHolding = 4,  ///< the last reading was within 0.02 of the needle; nothing written
  kFrozen = 5,   ///< readings and timer steps leave the needle alone; only the peak runs
};

/// The movement of one meter needle: readings make the shown level jump,
/// hold or fall, and a second parameter holds the peak for 3000 ms.
///
/// Values are display positions 0..1 of the level parameter (through
/// ParamRef: curve, bipolar and reversed applied). A normal meter rests at 0
/// and rises towards 1; an inverted one (gain reduction) rests at 1.
///
/// Owns one reference to each of its two parameters (copies retain them
/// again). Lends its listener (not retained): the owner clears it before the
/// listener goes. Without a level parameter every call does nothing. Writes
/// go to the parameters without update: observers hear "changed", the
/// controller is not called. GUI thread only; no allocation per call.
class MeterBallistics : public Object {
 public:
  /// Told after each write of the level parameter.
  class Listener {
   public:
    /// level: the level parameter just written (lent).
    virtual void levelWritten(IParameter* level) = 0;

   protected:
    ~Listener() = default;
  };

  static constexpr int64_t kPeakHoldTime = 3000;  ///< ms between peak refreshes
  static constexpr int64_t kHoldTime = 100;       ///< ms a written level stays before it falls
  static constexpr double kDefaultFallTime = 500.0;

  MeterBallistics() = default;
  MeterBallistics(const MeterBallistics& other) = default;
  MeterBallistics& operator=(const MeterBallistics& other) = default;
  Object* clone() const override { return new MeterBallistics(*this); }

  /// Retains parameter (null allowed), releases the old one.
  void setLevelParameter(IParameter* parameter) {
    level_.assign(parameter);
    peakSettled_ = false;
  }
  void setPeakParameter(IParameter* parameter) {
    peak_.assign(parameter);
    peakSettled_ = false;
  }
  /// Lent; null when none.
  IParameter* getLevelParameter() const { return level_.get(); }
  IParameter* getPeakParameter() const { return peak_.get(); }

  /// Readings are linear gains, converted to the level parameter's
  /// normalised value of their dB level (-144 dB below 6.309573e-8).
  void setLinearInput(bool on) { linearInput_ = on; }
  /// A gain-reduction meter: rests at 1, moves towards 0.
  void setInverted(bool on) { inverted_ = on; }
  bool isInverted() const { return inverted_; }
  /// listener: lent, null removes it.
  void setListener(Listener* listener) { listener_ = listener; }

  /// Fall time over the full scale: max(seconds x 1000, 1) ms. A fall in
  /// progress keeps its rate (the rate is taken when a fall starts).
  void setFallTime(double seconds);
  double getFallTime() const { return fallTime_; }

  MeterBallisticsState getState() const { return state_; }
  /// Freezes the needle (kFrozen) or sets any other state; the next reading
  /// or timer step goes on from there.
  void setState(MeterBallisticsState state) {
    state_ = state;
    peakSettled_ = false;
  }

  /// Feeds one reading at time now (ms): full scale jumps to the end, a low
  /// reading rests or falls, a reading within 0.02 of the needle holds, a
  /// lower one starts a fall to it, a higher one is written. Then the peak
  /// rises to the reading (or takes it when it has none yet). A NaN reading
  /// is ignored.
  void setValue(float value, int64_t now);

  /// One timer step at time now (ms): a written level that has stood more
  /// than 100 ms starts falling; a falling needle moves by the fall rate
  /// times the time since its last write, to rest below 0.01 from the rest
  /// end or, for steps over 100 ms, to the fall target. The peak takes the
  /// needle's position when it is older than 3000 ms. A clock that went
  /// backwards moves nothing.
  void onTimer(int64_t now);
  /// True while timer steps have work: the needle is set, held or falling,
  /// or its peak has not yet dropped to the needle since the last reading.
  /// At rest with the peak dropped, onTimer reads and writes nothing.
  bool isMoving() const;

 private:
  double rest() const { return inverted_ ? 1.0 : 0.0; }
  double end() const { return inverted_ ? 0.0 : 1.0; }
  double levelPosition() const;
  void startFall(double target);
  void writeValue(double position, int64_t now);
  void setPeak(double position, int64_t now);

  bool linearInput_ = false;
  ObjectReference<IParameter> level_;
  ObjectReference<IParameter> peak_;
  int64_t lastWriteTime_ = 0;
  int64_t peakTime_ = 0;
  int64_t peakHoldTime_ = kPeakHoldTime;
  double fallTarget_ = 0.0;
  double fallTime_ = kDefaultFallTime;
  double fallRate_ = 0.0;
  bool inverted_ = false;
  // At rest, the peak took the needle's position and no reading came since.
  bool peakSettled_ = false;
  MeterBallisticsState state_ = MeterBallisticsState::kIdle;
  Listener* listener_ = nullptr;
};
