#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "dsp/meters/leveltextformatter.h"
#include "dsp/meters/meterscalecurve.h"
#include "params/parameters/iparameter.h"

class CString;

/// What a level meter draws and how (the model's flag word).
namespace MeterModelFlags {
enum : uint32_t {
  kFaderLaw = 0x1,        ///< levels placed by the fader-law table; fader marks
  kBars = 0x2,            ///< draw the bars (role 0)
  kPeakLines = 0x4,       ///< draw the peak-hold lines (role 1)
  kDots = 0x8,            ///< draw the dots (role 2)
  kDotPeakLines = 0x10,   ///< with kDots: draw the dot peak lines (role 3)
  kKSystem = 0x20,        ///< K-System band colours
  kMarkAtMaximum = 0x40,  ///< the scale adds a mark at the maximum when the marks stop short
  kNoValues = 0x80,       ///< scale and background only
  kReduction = 0x200,     ///< draw the gain-reduction bar
  kLoudness = 0x400,      ///< loudness meter; the level texts keep -144 dB as floor
  kLufs = 0x800,          ///< loudness texts in LUFS
};
}  // namespace MeterModelFlags

/// The model behind one level meter: its value parameters in four roles per
/// channel row (bar, peak-hold line, dot, dot peak line), up to five
/// loudness readings, a gain-reduction value, the dB range with its warning
/// and clip bands, the scale (MeterScaleCurve) and the level texts
/// (LevelTextFormatter). Views observe it; the owner sets it up, binds its
/// parameters to MeterBallistics and polls it periodically.
///
/// Owns one reference to each role, loudness and reduction parameter, to the
/// owner reference, to its scale curve and to its level formatter. Lends the
/// message target (the owner clears it before the target goes) and its
/// observers: a view registers when it is attached and removes itself
/// before it goes, at the latest in its destructor; the model never calls
/// an observer after its removal, even when the removal happens while
/// observers are being told. GUI thread only.
class MeterDisplayModel : public Object {
  DECLARE_CLASS(MeterDisplayModel, Object)
 public:
  /// Told of changes; registered with addObserver.
  class Observer {
   public:
    /// code: kValuesChanged, kChannelsChanged or kRangeChanged (views treat
    /// 3 like 0).
    virtual void meterModelChanged(int32_t code) = 0;

   protected:
    ~Observer() = default;
  };

  enum ChangeCode : int32_t { kValuesChanged = 0, kChannelsChanged = 1, kRangeChanged = 2 };
  enum Role : int32_t { kBar = 0, kPeakLine = 1, kDot = 2, kDotPeakLine = 3 };
  static constexpr int32_t kRoleCount = 4;
  static constexpr int32_t kLoudnessCount = 5;

  /// Range -60..+6 dB, warning -6, clip 0, flags kBars, no channels, no
  /// rows; the level texts' floor is the minimum.
  MeterDisplayModel();
  /// A copy with its own scale curve and level formatter (same settings) and
  /// the same role and loudness parameters and polled values (shared).
  /// Observers and the message target are not copied: they registered with
  /// the source only.
  MeterDisplayModel(const MeterDisplayModel& other);
  MeterDisplayModel& operator=(const MeterDisplayModel&) = delete;
  /// Detaches the scale curve (parameters may still hold it) and releases
  /// every reference it owns.
  ~MeterDisplayModel() override;

  using Object::addObserver;
  using Object::removeObserver;

  // --- range and look (the owner then calls notifyObservers) ---
  /// min, max, span = max - min and its reciprocal (0 for a span that is
  /// not positive). The level texts' floor follows the minimum unless
  /// kLoudness is set.
  void setRange(float min, float max);
  float getMinimum() const { return minimum_; }
  float getMaximum() const { return maximum_; }
  float getSpan() const { return span_; }
  float getInverseSpan() const { return inverseSpan_; }
  void setLevels(float warning, float clip) {
    warningLevel_ = warning;
    clipLevel_ = clip;
  }
  float getWarningLevel() const { return warningLevel_; }
  float getClipLevel() const { return clipLevel_; }
  /// MeterModelFlags; kLoudness puts the level texts' floor at -144 dB.
  void setFlags(uint32_t flags);
  uint32_t getFlags() const { return flags_; }
  bool hasFlag(uint32_t mask) const { return (flags_ & mask) != 0; }
  /// Channels shown: 1 or 2.
  void setChannelCount(int32_t count) { channelCount_ = count; }
  int32_t getChannelCount() const { return channelCount_; }

  // --- role parameters ---
  /// Sizes each role's vector to rows entries (new entries empty, entries
  /// beyond released). False, nothing changed, when memory runs out.
  bool setRowCount(int32_t rows);
  /// The number of rows polled (entries of role 0).
  int32_t getRowCount() const { return values_[kBar].count(); }
  /// The layout the speaker meters use: one channel, one row per role.
  bool setStandardChannelLayout();
  /// A new FloatParam (created by class UID) bound to row 0 of role: one
  /// reference held by the model, one handed to the caller. Null when the
  /// role is outside 0..3, when row 0 of the role is taken, or when there
  /// are no rows yet (nothing is kept then).
  ObjectReference<IParameter> createChannel(int32_t role);
  /// Binds parameter (retained; null empties the entry) to row 0 of role:
  /// a parameter without curve gets the scale curve, one without formatter
  /// in roles 1 and 3 the level formatter; its range becomes the model's and
  /// its value the minimum (without update). False, nothing bound, for a
  /// role outside 0..3 or before there are rows.
  bool bindChannel(int32_t role, IParameter* parameter);
  /// Lent; null when empty or outside the vectors.
  IParameter* getChannel(int32_t role, int32_t row = 0) const;

  /// Loudness reading index 0..4 (retained; null empties it). False for
  /// another index.
  bool setLoudnessParameter(int32_t index, IParameter* parameter);
  IParameter* getLoudnessParameter(int32_t index) const;
  /// The gain-reduction value in dB (retained; null removes it).
  void setReductionParameter(IParameter* parameter) { reduction_.assign(parameter); }
  IParameter* getReductionParameter() const { return reduction_.get(); }
  /// An object kept (retained) as long as the model; nothing reads it.
  void setOwnerReference(IUnknown* owner) { owner_.assign(owner); }
  /// Receives "resetLevels" from the views; lent (null removes it).
  void setMessageTarget(IUnknown* target) { messageTarget_ = target; }
  IUnknown* getMessageTarget() const { return messageTarget_; }

  // --- scale ---
  /// Copies count dB values into the scale's custom marks. False, marks
  /// unchanged, when memory runs out.
  bool setScaleMarks(const float* marks, int32_t count) { return scaleCurve_->setCustomMarks(marks, count); }
  /// The dB-at-position interpolator of the scale (lent; must outlive the
  /// model and its parameters' use of the scale curve).
  void setInterpolator(const Core::Interpolator* interpolator) { scaleCurve_->setInterpolator(interpolator); }
  /// Lent, never null.
  MeterScaleCurve* getScaleCurve() const { return scaleCurve_.get(); }
  LevelTextFormatter* getLevelFormatter() const { return levelFormatter_.get(); }

  // --- observers ---
  /// observer: lent (see the class). Added at the end, also when present.
  bool addObserver(Observer* observer);
  /// Removes the first occurrence of observer, keeping the others' order.
  void removeObserver(Observer* observer);
  int32_t getObserverCount() const;
  /// Tells every observer code, in order of registration.
  void notifyObservers(int32_t code);

  /// Reads every role and loudness parameter; when a value differs from the
  /// one stored at the last poll it is stored, and after the poll every
  /// observer hears kValuesChanged once. Nothing without observers.
  void pollValues();

  /// out = a text that equals another model's exactly when their scales
  /// render the same: the interpolator's kind and content, the fader-law
  /// bit, the range and the custom marks.
  void cacheKey(CString& out) const;

 private:
  void updateFloor();
  /// Stores value in slot when it differs; true when it did.
  static bool storeChanged(Variant& slot, IParameter* parameter);

  ObjectReference<IUnknown> owner_;
  ObjectReference<IParameter> reduction_;
  IUnknown* messageTarget_ = nullptr;
  uint32_t flags_ = MeterModelFlags::kBars;
  float minimum_ = -60.f;
  float maximum_ = 6.f;
  float span_ = 66.f;
  float inverseSpan_ = 1.f / 66.f;
  float warningLevel_ = -6.f;
  float clipLevel_ = 0.f;
  int32_t channelCount_ = 0;
  Core::Vector<ObjectReference<IParameter>> values_[kRoleCount];
  Core::Vector<Variant> stored_[kRoleCount];
  ObjectReference<IParameter> loudness_[kLoudnessCount];
  Variant storedLoudness_[kLoudnessCount];
  Core::Vector<Observer*> observers_;
  int32_t notifying_ = 0;
  bool removedWhileNotifying_ = false;
  ObjectReference<MeterScaleCurve> scaleCurve_;
  ObjectReference<LevelTextFormatter> levelFormatter_;
};
