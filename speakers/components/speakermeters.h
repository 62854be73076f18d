#pragma once

#include <array>
#include <cstdint>

#include "core/object/objectreference.h"
#include "dsp/meters/meterballistics.h"

class IParameter;
class MeterDisplayModel;
namespace Korvalis::ZEL {
struct MeterPacket;
}

/// The meters of one speaker: the ballistics holders that the decoded meter
/// packets and the device's meter values feed, the display models the
/// meter views show (made on first demand), the count of packets taken and
/// refused, and the periodic step that advances holders and models.
///
/// Owns its holders and the models it made (a copy shares the models).
/// The parameters bound to the reduction holders and the input meter asked
/// about are lent by the speaker's tree. GUI thread only.
class SpeakerMeters {
 public:
  static constexpr int32_t kMaxOutputs = 4;
  /// Room for the values of one meter packet.
  static constexpr int32_t kMaxValues = 1024;

  /// The holders (MeterBallistics).
  enum Holder : int32_t {
    kCompressorReductionHolder = 0,
    kOutputPeakReductionHolder = 1,  ///< + output index (4)
    kOutputRmsReductionHolder = 5,   ///< + output index (4)
    kDeveloperMeterHolder = 9,       ///< + 0 or 1
    kMainMeterHolder = 11,
    kOutputMeterHolder = 12,  ///< + output index * 2 + 0 or 1 (8)
    kCompressorLevelHolder = 20,
    kHolderCount = 21
  };

  /// The display models, made on first demand.
  enum Model : int32_t {
    kMainModel = 0,
    kDeveloperModel = 1,
    kOutputModel = 2,  ///< + output index (4)
    kCompressorLevelModel = 6,
    kModelCount = 7
  };

  /// Every holder made, no model yet.
  SpeakerMeters();
  /// Copies of other's holders; its models shared (retained). Nothing
  /// counted, no packet has fed the main meter.
  SpeakerMeters(const SpeakerMeters& other);
  SpeakerMeters& operator=(const SpeakerMeters&) = delete;
  /// Releases the models, then the holders.
  ~SpeakerMeters();

  /// The holder (lent; never null for an index below kHolderCount), else
  /// null.
  MeterBallistics* getHolder(int32_t holder) const;
  /// The model (lent), made with its channels bound to its holders when
  /// create is set; null when it does not exist (yet) or which names no
  /// model of a speaker with outputs outputs.
  MeterDisplayModel* getModel(int32_t which, int32_t outputs, bool create);

  /// The display position of level dB in model (range and curve), 0..1.
  static double modelPosition(const MeterDisplayModel& model, double dB);
  /// The level of a normalised meter value in dB: 20 log10(value), -144 dB
  /// below 6.309573444802e-8.
  static double levelToDb(double value);

  /// Checks a meter packet against the record (size field 1304, code "BM"
  /// or "SM", value count within the value area, group count within 42) and
  /// converts its values to 0..1 into values (kMaxValues); count gets the
  /// number. False, counted as refused and nothing written, for a packet
  /// that does not fit; any other code is ignored (false, not counted).
  bool readValues(const Korvalis::ZEL::MeterPacket& packet, float* values, int32_t& count);
  /// Meter packets refused because they were short, oversized or claimed
  /// more values or groups than the record holds.
  int64_t getRefusedPackets() const { return refusedPackets_; }
  /// Meter packets taken (decoded).
  int64_t getAcceptedPackets() const { return acceptedPackets_; }

  /// True when something shows the holder's meter: a view on screen
  /// observes its display model or, for a reduction holder, its level
  /// parameter has observers. Only shown meters run their ballistics.
  bool isShown(int32_t holder) const;
  /// Feeds a display position to a holder at tick now; nothing for an
  /// index out of range. A holder not shown runs no ballistics: its level
  /// parameter takes the reading as it is and the reading is kept, so a
  /// view that appears shows the current level at once and its ballistics
  /// start from it at the next step. A holder without a level parameter
  /// (its model not made yet) keeps nothing.
  void feedHolder(int32_t holder, double position, int64_t now);
  /// Feeds the main meter a display position from a meter packet's group
  /// at tick now: from then on the packets alone drive the main meter.
  void feedMainFromPacket(double position, int64_t now);
  /// True once a meter packet's group fed the main meter.
  bool isMainFromPackets() const { return mainFromPackets_; }
  /// True while inputMeter (the level a device without grouped packets
  /// sends) is to feed the main meter: there is one, the main model was
  /// asked for, and no packet has fed the main meter.
  bool isMainFedByValue(const IParameter* inputMeter) const;
  /// True when the main meter fed by inputMeter's value is to take it at
  /// the next step: the value changed since it was taken last, or the main
  /// needle moves (a steady level keeps a needle held where it is). A
  /// needle at rest on an unchanged value takes nothing, so it stays at
  /// rest.
  bool takesMainValue(const IParameter* inputMeter) const;
  /// Feeds the main meter inputMeter's normalised value (remembered) at
  /// display position position at tick now.
  void feedMainFromValue(float value, double position, int64_t now);

  /// Binds the reduction holders of outputs outputs to the parameters
  /// (lent; any may be null), inverted and with their fall time.
  void bindReductions(IParameter* const (&peak)[kMaxOutputs], IParameter* const (&rms)[kMaxOutputs],
                      IParameter* compressor, int32_t outputs);
  /// True while a timer step has work: a shown needle is set, held or
  /// falling, its peak has still to drop or it has a kept reading to take,
  /// or the main meter fed from inputMeter (which comes without a packet)
  /// has a value it did not take yet.
  bool isMoving(const IParameter* inputMeter) const;
  /// One timer step at tick now for a speaker with outputs outputs: the
  /// models poll their channels, the shown holders take their kept reading
  /// and advance. Answers the main meter's display position (0 without the
  /// main model).
  double advance(int32_t outputs, int64_t now);
  /// Switches the developer and output models between peak and RMS
  /// display; the main and compressor models keep theirs.
  void applyPeakRmsMode(bool rms);

 private:
  std::array<ObjectReference<MeterBallistics>, kHolderCount> holders_;
  std::array<ObjectReference<MeterDisplayModel>, kModelCount> models_;
  /// The model whose channels holder feeds, or -1 (the reduction holders).
  static int32_t modelOf(int32_t holder);
  /// One timer step of a shown holder.
  void stepHolder(int32_t holder, int64_t now);

  std::array<float, kHolderCount> kept_;  // the last reading of a holder not shown (NaN: none)
  bool mainFromPackets_ = false;
  float mainValue_;  // inputMeter's value the main meter took last (NaN: none)
  int64_t refusedPackets_ = 0;
  int64_t acceptedPackets_ = 0;
};
