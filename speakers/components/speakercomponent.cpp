#include "speakers/components/speakercomponent.h"

#include <cstdio>
#include <cstring>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/ilistparam.h"
#include "platform/system/kernel/systemclock.h"
#include "remote/builder/componentbuilder.h"
#include "speakers/components/speakerlinkservices.h"
#include "speakers/components/speakerroomservices.h"
#include "speakers/components/speakerrootcomponent.h"

using namespace Korvalis::ZEL;

DEFINE_CLASS(SpeakerComponent, RemoteComponent, "SpeakerComponent");

namespace {

/// The speaker's command parameters: {name, command} of category "Speaker".
struct CommandParamRow {
  const char* name;
  const char* command;
};
constexpr CommandParamRow kCommandParams[] = {
    {"volumeUp", "Increase Volume"},      {"volumeDown", "Decrease Volume"}, {"volumeUnity", "Volume Unity"},
    {"delayUp", "Increase Delay"},        {"delayDown", "Decrease Delay"},   {"threshUp", "Increase Threshold"},
    {"threshDown", "Decrease Threshold"}, {"resetEQ", "Reset EQ"},           {"factoryReset", "Factory Reset"},
};

String textOf(IParameter* p) {
  if (!p) return String();
  Variant v;
  p->getValue(v);
  if (v.isString()) return v.asString();
  String out;
  v.toString(out);
  return out;
}

/// The text in 8-bit form (UTF-8), for comparisons byte by byte.
CString bytesOf(const String& text) { return CString(text, TextEncoding::UTF8); }

UniversalComponent* universalChild(Component* parent, const char* name) {
  if (!parent) return nullptr;
  Component* child = parent->findChildComponent(String(name));
  return child && child->canCast(&UniversalComponent::kClassInfo) ? static_cast<UniversalComponent*>(child) : nullptr;
}

}  // namespace

SpeakerComponent::SpeakerComponent() : SpeakerComponent(String("Speaker")) {}

SpeakerComponent::SpeakerComponent(const String& name) : RemoteComponent(name) {}

// The references would name the source's parameters: the copy looks its
// own up again when it is initialised.
SpeakerComponent::SpeakerComponent(const SpeakerComponent& other)
    : RemoteComponent(other),
      outputCount_(other.outputCount_),
      synchronizingVolume_(other.synchronizingVolume_),
      meters_(other.meters_) {}

SpeakerComponent::~SpeakerComponent() { releaseObserved(); }

void SpeakerComponent::observe(IParameter* parameter) {
  if (!parameter) return;
  for (IParameter* p : observed_)
    if (p == parameter) return;
  observed_.push_back(parameter);
  addObserverOf(parameter, asObserver());
}

void SpeakerComponent::releaseObserved() {
  for (IParameter* p : observed_) removeObserverOf(p, asObserver());
  observed_.clear();
}

// --- operations ----------------------------------------------------------------------

void SpeakerComponent::factoryReset() {
  if (IParameter* p = getParams().findParameterByTag(kFactoryResetTag)) p->setValue(Variant(1.0), true);
}

bool SpeakerComponent::isSubWoofer() const {
  if (!device_.model) return false;
  const String model = textOf(device_.model);
  for (const char* name : kSubWooferModels)
    if (model.compare(String(name)) == 0) return true;
  return false;
}

void SpeakerComponent::applyMeterPacket(const MeterPacket&) {}

bool SpeakerComponent::isOutsideVenue() {
  SpeakerRoomServices* rooms = SpeakerRoomServices::get();
  return !rooms || !rooms->holdsSpeaker(this);
}

void SpeakerComponent::bindParameters() {}

// --- blocks --------------------------------------------------------------------------

Component* SpeakerComponent::getInputChannel() const {
  Component* line = findChildComponent(String("line"));
  return line ? line->findChildComponent(String("ch1")) : nullptr;
}

Component* SpeakerComponent::getOutputChannel(int32_t index) const {
  Component* output = findChildComponent(String("output"));
  if (!output || index < 0) return nullptr;
  String name("ch");
  name.appendInt(index + 1);
  return output->findChildComponent(name);
}

int32_t SpeakerComponent::getOutputCount() const {
  if (outputCount_ > 0) return outputCount_;
  Component* output = findChildComponent(String("output"));
  int32_t count = output ? output->countChildren() : 0;
  outputCount_ = count > kMaxOutputs ? kMaxOutputs : count;
  return outputCount_;
}

UniversalComponent* SpeakerComponent::getInputEq() const { return universalChild(getInputChannel(), "eq"); }
UniversalComponent* SpeakerComponent::getInputFilters() const {
  return universalChild(getInputChannel(), "inputfilters");
}
UniversalComponent* SpeakerComponent::getNotchEq() const { return universalChild(getInputChannel(), "notch"); }
UniversalComponent* SpeakerComponent::getLimiter() const { return universalChild(getInputChannel(), "limit"); }
UniversalComponent* SpeakerComponent::getCompressor() const { return universalChild(getInputChannel(), "comp"); }

String SpeakerComponent::getId() const { return textOf(getParams().lookup("id")); }

String SpeakerComponent::getControlId() const { return textOf(getParams().lookup("ctrl_id")); }

bool SpeakerComponent::isLinkMaster() const {
  const String id = getId();
  return !id.isEmpty() && id.compare(getControlId()) == 0;
}

// --- initialisation --------------------------------------------------------------------

tresult SpeakerComponent::initialize(IUnknown* context) {
  bindParameters();
  for (int32_t i = 0; i < getOutputCount(); ++i) {
    Component* output = getOutputChannel(i);
    Component* input = getInputChannel();
    IParameter* alias = output ? output->getParams().lookup("pregainAlias") : nullptr;
    auto aliasOf = ObjectReference<IAliasParam>::adopt(alias ? queryInterfaceOf<IAliasParam>(alias) : nullptr);
    if (aliasOf && input) aliasOf->setOriginal(input->getParams().findParameterByTag(100 + i));
  }
  addOwnParameters();
  return RemoteComponent::initialize(context);
}

void SpeakerComponent::addOwnParameters() {
  ParamContainer& params = getParams();
  if (IAliasParam* selected = params.addAlias("selected", 0)) selected->setOriginal(device_.selectionSource);
  if (IAliasParam* temperature = params.addAlias("temperature", 0))
    temperature->setOriginal(device_.temperatureFahrenheit);

  // Without an input volume there is no range to stretch: no "elastic".
  if (device_.inputVolume) {
    Variant minimum, maximum;
    device_.inputVolume->getMin(minimum);
    device_.inputVolume->getMax(maximum);
    const float low = minimum.asFloat();
    const float high = maximum.asFloat();
    const float width = high - low;
    elastic_ = params.addFloat(low - width, high + width, "elastic", 0);
    if (elastic_) {
      Variant volume;
      device_.inputVolume->getValue(volume);
      elastic_->setValue(volume, false);
    }
    observe(elastic_);
    observe(device_.inputVolume);
  }
  observe(device_.optionCard);
  observe(device_.inputVolumeEnable);
  observe(device_.inputDelayEnable);
  observe(device_.limiterOn);
  observe(device_.currentNetwork);
  observe(device_.temperatureCelsius);

  meters_.bindReductions(device_.outputPeakReduction, device_.outputRmsReduction, device_.compressorReduction,
                         getOutputCount());

  if (IParameter* solo = params.addParam("solo", 0)) {
    solo->setFlag(ParamFlags::kStorable, true);
    solo->setFlag(ParamFlags::kPublic, true);
  }
  meter_ = params.addFloat(0.0, 1.0, "meter", 0);
  thermalState_ = params.addFloat(0.0, 1.0, "thermalstate", 0);
  for (const CommandParamRow& row : kCommandParams) params.addCommand("Speaker", row.command, row.name, 0);
  params.addString("id", 0);
  if (IParameter* peakRms = params.addList("peakrms", 0)) {
    auto list = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(peakRms));
    if (list) {
      list->appendString(String("Peak"));
      list->appendString(String("RMS"));
    }
    peakRms->setValue(Variant(int64_t{1}), false);
  }

  if (getInputEq() && getNotchEq()) {
    (void)ComponentBuilder::buildFromTemplate(this, "CompositeEQ", &RemoteComponent::kClassInfo);
    connectCompositeEq();
  }

  device_.model = params.lookup("model");
  observe(device_.model);
  updateThermalState();
}

// --- reactions -------------------------------------------------------------------------

bool SpeakerComponent::paramChanged(IParameter* parameter) {
  if (parameter) {
    const CString& name = parameter->getName();
    if (name == "solo") {
      if (SpeakerRoomServices* rooms = SpeakerRoomServices::get()) {
        Variant value;
        parameter->getValue(value);
        rooms->soloChanged(this, value.asInt() != 0, value.asDouble());
      }
    } else if (parameter == device_.temperatureCelsius) {
      updateThermalState();
    } else if (name == "peakrms") {
      Variant value;
      parameter->getValue(value);
      meters_.applyPeakRmsMode(value.asInt() == 1);
    }
  }
  return RemoteComponent::paramChanged(parameter);
}

void SpeakerComponent::updateThermalState() {
  if (!thermalState_ || !device_.temperatureCelsius) return;
  Variant value;
  device_.temperatureCelsius->getValue(value);
  const float celsius = value.asFloat();
  const double state = celsius > 70.0f ? 1.0 : celsius > 64.0f ? 0.5 : 0.0;
  thermalState_->setValue(Variant(state), false);
}

void SpeakerComponent::applyElasticFromVolume() {
  if (!synchronizingVolume_ && elastic_ && device_.inputVolume) {
    Variant volume, elastic;
    device_.inputVolume->getValue(volume);
    elastic_->getValue(elastic);
    // "elastic" follows; its own change must not set the volume again: a
    // device value that single precision cannot hold would otherwise go
    // back to the device as a change of this client (an echo).
    if (volume.asDouble() != elastic.asDouble()) followingVolume_ = true;
    elastic_->setValue(volume, true);
  }
  synchronizingVolume_ = false;
}

void SpeakerComponent::applyVolumeFromElastic() {
  if (!elastic_ || !device_.inputVolume) return;
  if (followingVolume_) {
    followingVolume_ = false;
    return;
  }
  synchronizingVolume_ = true;
  Variant value;
  elastic_->getValue(value);
  device_.inputVolume->setValue(Variant(static_cast<double>(value.asFloat())), true);
}

void SpeakerComponent::controlIdChanged() {
  if (SpeakerLinkServices* links = SpeakerLinkServices::get()) {
    if (!getControlId().isEmpty())
      links->addSpeaker(this);
    else
      links->removeSpeaker(this);
  }
  signalPropertyChanged(CString());
}

void SpeakerComponent::notify(ISubject* subject, IMessage& message) {
  auto changedParam = ObjectReference<IParameter>::adopt(subject ? queryInterfaceOf<IParameter>(subject) : nullptr);
  IParameter* p = changedParam.get();
  if (!p) return RemoteComponent::notify(subject, message);
  if (messageHasId(message, Signals::kChanged)) {
    if (p == device_.inputVolume)
      applyElasticFromVolume();
    else if (p == elastic_)
      applyVolumeFromElastic();
    else if (p == device_.currentNetwork || p == device_.networkList || p == device_.optionCard)
      signalPropertyChanged(CString());
    else if (p == device_.temperatureCelsius)
      updateThermalState();
    else if (p->getName() == "ctrl_id")
      controlIdChanged();
  } else if (messageHasId(message, "rangeChanged") && p == device_.networkList) {
    signalPropertyChanged(CString());
  }
}

bool SpeakerComponent::getProperty(Variant& value, const CString& name) {
  if (name == "anyWifiVisible") {
    bool any = false;
    if (device_.networkList) {
      auto list = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(device_.networkList));
      Variant first;
      if (list) list->getValueAt(first, 0);
      String text;
      first.toString(text);
      any = !text.isEmpty();
    }
    value = Variant(any);
    return true;
  }
  if (name == "isSubWoofer") {
    value = Variant(isSubWoofer());
    return true;
  }
  if (name == "isHavix") {
    Variant card;
    if (device_.optionCard) device_.optionCard->getValue(card);
    value = Variant(device_.optionCard != nullptr && card.asInt() != 0);
    return true;
  }
  if (name == "developerMode") {
    value = Variant(false);
    return true;
  }
  return RemoteComponent::getProperty(value, name);
}

int32_t SpeakerComponent::compare(const Object& other) const {
  if (!other.canCast(&SpeakerComponent::kClassInfo)) return Object::compare(other);
  const auto& speaker = static_cast<const SpeakerComponent&>(other);
  // Masters first; among equals the ids decide, so the answer is an
  // ordering whichever of two speakers is asked.
  const bool master = isLinkMaster();
  const bool otherMaster = speaker.isLinkMaster();
  if (master != otherMaster) return master ? -1 : 1;
  const int result = std::strcmp(bytesOf(getId()).str(), bytesOf(speaker.getId()).str());
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// --- meters ----------------------------------------------------------------------------

MeterDisplayModel* SpeakerComponent::getMeterModel(int32_t which, bool create) {
  const bool made = meters_.getModel(which, getOutputCount(), false) != nullptr;
  MeterDisplayModel* model = meters_.getModel(which, getOutputCount(), create);
  // The view that asked shows the current level at once: the last packet's,
  // read in the new model's scale.
  if (!made && model && which == SpeakerMeters::kMainModel && mainLevel_ >= 0.0)
    meters_.feedHolder(SpeakerMeters::kMainMeterHolder, mainMeterPosition(mainLevel_), SystemClock::now());
  return model;
}

void SpeakerComponent::feedMainMeter(double level, int64_t now) {
  mainLevel_ = level;
  meters_.feedMainFromPacket(mainMeterPosition(level), now);
}

double SpeakerComponent::mainMeterPosition(double level) {
  const MeterDisplayModel* model = getMeterModel(SpeakerMeters::kMainModel, false);
  return model ? SpeakerMeters::modelPosition(*model, SpeakerMeters::levelToDb(level)) : level;
}

bool SpeakerComponent::areMetersMoving() const { return meters_.isMoving(device_.inputMeter); }

void SpeakerComponent::onIdle() {
  const int64_t now = SystemClock::now();
  // A device that sends no grouped meter packets (the simulator) tells its
  // level only as the input meter's value; once grouped packets feed the
  // main meter, they alone do, so the two never fight over the needle.
  // Fed every step while the needle moves, a steady level holds it where it
  // is; a needle at rest on an unchanged value is left at rest.
  if (meters_.takesMainValue(device_.inputMeter)) {
    const float value = device_.inputMeter->getNormalized();
    meters_.feedMainFromValue(value, mainMeterPosition(value), now);
  }
  const double position = meters_.advance(getOutputCount(), now);
  if (meter_) meter_->setValue(Variant(position), false);
  lastMeterStep_ = now;
  ++meterSteps_;
  // Only a device's meters are fed and so fall; the root of its tree runs
  // the next step when it is due.
  if (areMetersMoving() && SpeakerRootComponent::above(this)) requestIdle(now + kMeterStepMs);
}

void SpeakerComponent::stepMetersWhenDue() {
  const int64_t now = SystemClock::now();
  // A clock that went back steps at once rather than waiting for it.
  const auto within = [now](int64_t since) { return now >= since && now < since + kMeterStepMs; };
  // Not due: the step that found the meters moving asked for the next one.
  if (within(lastMeterStep_)) return;
  // Whether they move is asked once per step interval, not on every pass of
  // the loop: a meter that nothing shows keeps its reading without moving,
  // and asking costs a look at every meter's observers.
  if (within(lastMeterLook_)) return;
  lastMeterLook_ = now;
  if (areMetersMoving()) onIdle();
}
