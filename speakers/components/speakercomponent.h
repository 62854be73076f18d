#pragma once

#include <cstdint>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "remote/components/remotecomponent.h"
#include "speakers/components/speakermeters.h"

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
/// command parameters, "id", "peakrms", ...) and its meters (SpeakerMeters),
/// which the variants' meter decoding feeds.
///
/// Owns its subtree and parameters (as Component) and its meters. Every
/// parameter reference is lent from its own tree. GUI thread only.
///
/// The speaker commands live in speakercomponentcommands.cpp, the view
/// factory in speakercomponentviews.cpp, the composite EQ in
/// speakercomponenteq.cpp.
class SpeakerComponent : public RemoteComponent {
  DECLARE_CLASS(SpeakerComponent, RemoteComponent)
 public:
  static constexpr int32_t kMaxOutputs = SpeakerMeters::kMaxOutputs;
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

  /// Empty name (the class factory): "Speaker".
  SpeakerComponent();
  /// name: also the template the variant builds.
  explicit SpeakerComponent(const String& name);
  /// A copy of the RemoteComponent part, the flags, the references (which
  /// still name the source's parameters: a clone is not used as a speaker)
  /// and a copy of the meters (see SpeakerMeters).
  SpeakerComponent(const SpeakerComponent& other);
  /// Stops observing what it observes; the meters go with it.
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

  /// The meters (lent for the speaker's life).
  SpeakerMeters& getMeters() { return meters_; }
  const SpeakerMeters& getMeters() const { return meters_; }
  /// The meter model of this speaker's outputs (lent), made on first demand
  /// when create is set (see SpeakerMeters::getModel). A main model made
  /// after a meter packet's group fed the main meter starts at its level.
  MeterDisplayModel* getMeterModel(int32_t which, bool create);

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
  /// The meters' timer rate (ms): while a needle or a peak moves they step
  /// this often, and no more often without a meter packet.
  static constexpr int64_t kMeterStepMs = 20;

  /// The periodic update: advances the meters. The components below with
  /// work of their own ask for it (requestIdle): nothing walks the tree.
  /// Until a meter packet's group has fed the main meter, the input meter's
  /// value ("line/ch1/meter", the level a device without grouped packets
  /// sends) feeds it, so the main meter views move with such a device.
  /// Meters in a device's tree that still move then ask their root for the
  /// next step, kMeterStepMs on (requestIdle): falling needles are due work
  /// that wakes the run loop, and meters at rest wake nothing.
  void onIdle() override;
  /// True while a timer step of the meters has work (see
  /// SpeakerMeters::isMoving, with the input meter).
  bool areMetersMoving() const;
  /// Steps the meters now (onIdle) when they move and kMeterStepMs has
  /// passed since their last step (whose request for the next step wakes
  /// the loop). Whether they move is looked at once per kMeterStepMs at
  /// most; nothing while they rest.
  void stepMetersWhenDue();
  /// The meter steps run so far (onIdle).
  int64_t countMeterSteps() const { return meterSteps_; }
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
  /// Observes parameter (null: nothing) until the component goes.
  void observe(IParameter* parameter);
  /// Feeds a main meter level of a meter packet's group (0..1, as the
  /// packet carries it) at tick now. From then on the packets alone drive
  /// the main meter: the input meter's value no longer does (see onIdle).
  void feedMainMeter(double level, int64_t now);
  /// The main model's display position of a main meter level (0..1): its
  /// dB level in the main model, or the level itself without the model.
  /// The variants may offset it; the Dovrin variant makes the model.
  virtual double mainMeterPosition(double level);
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

  std::vector<IParameter*> observed_;  // lent: parameters of the own tree
  IParameter* elastic_ = nullptr;      // lent
  IParameter* thermalState_ = nullptr;
  IParameter* meter_ = nullptr;
  IParameter* controlIdParam_ = nullptr;
  mutable int32_t outputCount_ = 0;
  bool synchronizingVolume_ = false;
  bool followingVolume_ = false;  // "elastic" is taking the volume's value
  SpeakerMeters meters_;
  double mainLevel_ = -1.0;  // the main level of the last meter packet's group (-1: none yet)
  int64_t lastMeterStep_ = 0;
  int64_t lastMeterLook_ = 0;  // when stepMetersWhenDue last asked whether they move
  int64_t meterSteps_ = 0;
};
