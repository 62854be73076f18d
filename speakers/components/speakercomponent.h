#pragma once

#include <array>
#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "dsp/meters/meterballistics.h"
#include "remote/components/remotecomponent.h"

class MeterDisplayModel;
namespace Korvalis::ZEL {
struct MeterPacket;
}

/// The mirrored component of one loudspeaker: the only child of a
/// SpeakerRootComponent. Its subtree (input channel "line/ch1", output
/// channels "output/ch1".., DSP blocks) is built from the component-model
/// template named like the component by the family variant that is
/// actually created (DovrinSpeakerComponent, QVSpeakerComponent).
///
/// On top of RemoteComponent it keeps lent references to the speaker's key
/// device parameters (filled by the variant's bindParameters), parameters
/// of its own ("selected", "elastic", "solo", "meter", "thermalstate", the
/// command parameters, "id", "peakrms", ...), the meter holders that the
/// variants' meter decoding feeds and the meter display models.
///
/// Owns its subtree and parameters (as Component), the meter holders and
/// the meter display models it made. Every parameter reference is lent from
/// its own tree. GUI thread only.
///
/// The speaker commands live in speakercomponentcommands.cpp, the meter
/// models and the periodic update in speakercomponentmeters.cpp, the view
/// factory and the peak/RMS switch in speakercomponentviews.cpp, the
/// composite EQ in speakercomponenteq.cpp.
class SpeakerComponent : public RemoteComponent {
  DECLARE_CLASS(SpeakerComponent, RemoteComponent)
 public:
  static constexpr int32_t kMaxOutputs = 4;
  /// Tag of the device parameter that performs a factory reset.
  static constexpr int32_t kFactoryResetTag = 44;

  /// The references to device parameters; any may stay null.
  struct DeviceParams {
    IParameter* inputMeter = nullptr;
    IParameter* outputPeakReduction[kMaxOutputs] = {};  ///< "gr_peakmeter" of output 1..4
    IParameter* outputRmsReduction[kMaxOutputs] = {};   ///< "gr_rmsmeter" of output 1..4
    IParameter* compressorReduction = nullptr;
    IParameter* selectionSource = nullptr;  ///< "wink"
    IParameter* inputMute = nullptr;
    IParameter* nickname = nullptr;
    IParameter* inputVolume = nullptr;
    IParameter* optionCard = nullptr;
    IParameter* inputDelay = nullptr;
    IParameter* limiterThreshold = nullptr;
    IParameter* temperatureCelsius = nullptr;
    IParameter* temperatureFahrenheit = nullptr;
    IParameter* currentNetwork = nullptr;
    IParameter* networkList = nullptr;
    IParameter* inputVolumeEnable = nullptr;
    IParameter* inputDelayEnable = nullptr;
    IParameter* limiterOn = nullptr;
    IParameter* model = nullptr;  ///< "model", found by name
  };

  /// The meter holders (MeterBallistics) of a speaker.
  enum MeterHolder : int32_t {
    kCompressorReductionHolder = 0,
    kOutputPeakReductionHolder = 1,  ///< + output index (4)
    kOutputRmsReductionHolder = 5,   ///< + output index (4)
    kDeveloperMeterHolder = 9,       ///< + 0 or 1
    kMainMeterHolder = 11,
    kOutputMeterHolder = 12,  ///< + output index * 2 + 0 or 1 (8)
    kCompressorLevelHolder = 20,
    kMeterHolderCount = 21
  };

  /// The meter display models, made on first demand.
  enum MeterModel : int32_t {
    kMainModel = 0,
    kDeveloperModel = 1,
    kOutputModel = 2,  ///< + output index (4)
    kCompressorLevelModel = 6,
    kMeterModelCount = 7
  };

  /// Empty name (the class factory): "Speaker".
  SpeakerComponent();
  /// name: also the template the variant builds.
  explicit SpeakerComponent(const String& name);
  /// A copy of the RemoteComponent part, the flags, the references (which
  /// still name the source's parameters: a clone is not used as a speaker)
  /// and copies of the holders; the models are shared (retained).
  SpeakerComponent(const SpeakerComponent& other);
  /// Stops observing what it observes, releases the models and holders.
  ~SpeakerComponent() override;

  // --- operations appended to RemoteComponent's, in this order ---
  /// Sets the parameter with kFactoryResetTag to 1 with update (the device
  /// resets itself); nothing without one.
  virtual void factoryReset();
  /// True when "model" names one of the subwoofer models (exact text).
  virtual bool isSubWoofer() const;
  /// A meter packet of the speaker's device (lent for the call); the base
  /// does nothing, the variants decode it.
  virtual void applyMeterPacket(const Korvalis::ZEL::MeterPacket& packet);
  /// True when no room of the current venue holds this speaker.
  virtual bool isOutsideVenue();
  /// The variants fill the device parameter references; nothing here.
  virtual void bindParameters();
  /// Asks the user to confirm a factory reset (speaker commands).
  virtual bool confirmFactoryReset();
  /// Resets the input EQs to their defaults (speaker commands).
  virtual void resetEQ();

  // --- blocks ---
  /// "line/ch1" (lent), or null.
  Component* getInputChannel() const;
  /// "output/ch<index + 1>" (lent), or null.
  Component* getOutputChannel(int32_t index) const;
  /// The children of "output", at most kMaxOutputs; cached once not 0.
  int32_t getOutputCount() const;
  /// The input channel's "eq", "inputfilters", "notch", "limit", "comp"
  /// when it is a UniversalComponent (lent), else null.
  UniversalComponent* getInputEq() const;
  UniversalComponent* getInputFilters() const;
  UniversalComponent* getNotchEq() const;
  UniversalComponent* getLimiter() const;
  UniversalComponent* getCompressor() const;

  /// The text of "id" / "ctrl_id" (a copy); empty without the parameter.
  String getId() const;
  String getControlId() const;
  /// True when the speaker is the master of its link: its id equals its
  /// control id (and is not empty).
  bool isLinkMaster() const;

  /// The device parameter references (lent).
  const DeviceParams& getDeviceParams() const { return device_; }

  /// The holder (lent; never null for an index below kMeterHolderCount).
  MeterBallistics* getMeterHolder(int32_t holder) const;
  /// The model (lent), made on first demand when create is set (see
  /// speakercomponentmeters.cpp); null when it does not exist (yet) or
  /// which names no model of this speaker.
  MeterDisplayModel* getMeterModel(int32_t which, bool create);
  /// The display position of level dB in model (fader law or range and
  /// curve), 0..1.
  static double modelPosition(const MeterDisplayModel& model, double dB);
  /// The level of a normalised meter value in dB: 20 log10(value), -144 dB
  /// below 6.309573444802e-8.
  static double levelToDb(double value);
  /// Meter packets refused because they were short, oversized or claimed
  /// more values or groups than the record holds.
  int64_t getRefusedMeterPackets() const { return refusedMeterPackets_; }
  /// Meter packets taken (decoded).
  int64_t getAcceptedMeterPackets() const { return acceptedMeterPackets_; }

  // --- Component / RemoteComponent ---
  /// bindParameters, then the speaker's own parameters (see the .cpp), then
  /// the children.
  tresult initialize(IUnknown* context) override;
  /// Reacts to "solo", the Celsius temperature and "peakrms", then passes
  /// the change on to the device root.
  bool paramChanged(IParameter* parameter) override;
  /// The elastic volume, "propertyChanged" for the network and option card,
  /// link membership for "ctrl_id".
  void notify(ISubject* subject, IMessage& message) override;
  /// "anyWifiVisible", "isSubWoofer", "isHavix", "developerMode"; others as
  /// RemoteComponent.
  bool getProperty(Variant& value, const CString& name) override;
  /// Link order, a strict weak ordering over speakers: masters first
  /// (masters among themselves by id), then by id byte by byte; against
  /// another kind of object the order of the addresses.
  int32_t compare(const Object& other) const override;
  /// The periodic update: advances the meters (meters file). The components
  /// below with work of their own ask for it (requestIdle): nothing walks
  /// the tree.
  /// Until a meter packet's group has fed the main meter, the input meter's
  /// value ("line/ch1/meter", the level a device without grouped packets
  /// sends) feeds it, so the main meter views move with such a device.
  void onIdle() override;
  /// True while a timer step of the meters has work: a needle is set, held
  /// or falling, a peak has still to drop, or the main meter is fed from
  /// the input meter's value (which comes without a packet).
  bool areMetersMoving() const;
  /// True once a meter packet's group fed the main meter.
  bool isMainMeterFromPackets() const { return mainMeterFromPackets_; }
  /// "Speaker", else as RemoteComponent (commands file).
  bool checkCommandCategory(const CString& category) const override;
  /// The speaker command table, then Component (commands file).
  bool interpretCommand(const CommandMsg& command) override;
  using RemoteComponent::interpretCommand;
  /// The main level meter's view and the crossover curves' view.
  static constexpr const char* kMeterView = "MeterDisplay";
  static constexpr const char* kCrossoverView = "XOverDisplay";
  /// Meter and crossover views by name (views file); null for other names.
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

  /// Subwoofer model names.
  static constexpr const char* kSubWooferModels[] = {"QS-J1", "QS-B1", "QS-B2", "QS-C1", "QS-C2",
                                                     "QS-D1", "QS-E1", "QS-F1", "QS-G1"};

 protected:
  /// Checks a meter packet against the record (size field 1304, code "BM"
  /// or "SM", value count within the value area, group count within 42) and
  /// converts its values to 0..1 into values (kMaxMeterValues); count gets
  /// the number. False, counted as refused and nothing written, for a
  /// packet that does not fit; any other code is ignored (false, not
  /// counted).
  bool readMeterValues(const Korvalis::ZEL::MeterPacket& packet, float* values, int32_t& count);
  static constexpr int32_t kMaxMeterValues = 1024;

  /// Observes parameter (null: nothing) until the component goes.
  void observe(IParameter* parameter);
  /// Feeds a display position to a holder at tick now.
  void feedHolder(int32_t holder, double position, int64_t now);
  /// Feeds a main meter level of a meter packet's group (0..1, as the
  /// packet carries it) at tick now. From then on the packets alone drive
  /// the main meter: the input meter's value no longer does (see onIdle).
  void feedMainMeter(double level, int64_t now);
  /// The main model's display position of a main meter level (0..1): its
  /// dB level in the main model, or the level itself without the model.
  /// The variants may offset it; the Dovrin variant makes the model.
  virtual double mainMeterPosition(double level);
  /// The holders bound at initialisation (meters file).
  void bindReductionHolders();
  /// The peak/RMS switch of the models (views file).
  void applyPeakRmsMode(bool rms);
  /// Hands the input EQ and the notch EQ to "compeq" (EQ file).
  void connectCompositeEq();

  DeviceParams device_;

 private:
  void addOwnParameters();
  void releaseObserved();
  void applyElasticFromVolume();
  void applyVolumeFromElastic();
  void updateThermalState();
  void controlIdChanged();

  std::array<ObjectReference<MeterBallistics>, kMeterHolderCount> holders_;
  std::array<ObjectReference<MeterDisplayModel>, kMeterModelCount> models_;
  std::vector<IParameter*> observed_;  // lent: parameters of the own tree
  IParameter* elastic_ = nullptr;      // lent
  IParameter* thermalState_ = nullptr;
  IParameter* meter_ = nullptr;
  IParameter* controlIdParam_ = nullptr;
  mutable int32_t outputCount_ = 0;
  bool synchronizingVolume_ = false;
  bool followingVolume_ = false;  // "elastic" is taking the volume's value
  bool mainMeterFromPackets_ = false;
  int64_t refusedMeterPackets_ = 0;
  int64_t acceptedMeterPackets_ = 0;
};
