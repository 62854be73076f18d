#include "speakers/components/dovrinspeakercomponent.h"

#include <cstring>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/ialiasparam.h"
#include "platform/system/kernel/systemclock.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "speakers/components/speakerfamilybinding.h"
#include "speakers/linking/speakerlinkmanager.h"

using namespace Korvalis::ZEL;

DEFINE_CLASS(DovrinSpeakerComponent, SpeakerComponent, "DovrinSpeakerComponent");

namespace {

constexpr SpeakerFamilyTags kDovrinTags{/*selection*/ 10,   /*nickname*/ 20,  /*fahrenheit*/ 23,
                                        /*celsius*/ 24,
                                        /*optionCard*/ 39,  /*limiterOn*/ 32, /*currentNetwork*/ 30,
                                        /*networkList*/ 27, /*comments*/ 21};

}  // namespace

DovrinSpeakerComponent::DovrinSpeakerComponent() : DovrinSpeakerComponent(String("DovrinK7Speaker")) {}

DovrinSpeakerComponent::DovrinSpeakerComponent(const String& name) : SpeakerComponent(name) {
  const CString templateName(name, TextEncoding::UTF8);
  (void)ComponentBuilder::buildFromTemplate(this, templateName.str(), &RemoteComponent::kClassInfo);
}

DovrinSpeakerComponent::~DovrinSpeakerComponent() {
  for (int32_t tag = kFirstChannelLinkTag; tag <= kLastChannelLinkTag; ++tag)
    if (IParameter* p = getParams().findParameterByTag(tag))
      if (ObjectNode* link = findChild(String(p->getName().str()))) {
        if (removeChild(link)) link->release();
      }
}

void DovrinSpeakerComponent::bindParameters() {
  SpeakerFamilyBinding::bindCommon(*this, device_, kDovrinTags, true);
  if (device_.networkList) observe(device_.networkList);
  for (int32_t tag = kFirstChannelLinkTag; tag <= kLastChannelLinkTag; ++tag)
    if (IParameter* p = getParams().findParameterByTag(tag)) p->setFlag(ParamFlags::kNotifyController, true);
  observe(getParams().lookup("ctrl_id"));
  for (const char* link : kLinkNames) {
    SpeakerLinkManager::instance()->addLinkName(CString(link));
    for (int32_t i = 1; i <= kLinkAliasCount; ++i) {
      CString name(link);
      name.appendFormatted("%d", i);
      (void)getParams().addAlias(name, 0);
    }
  }
}

bool DovrinSpeakerComponent::getProperty(Variant& value, const CString& name) {
  if (name == "family") {
    value = Variant(String("RQ"));
    return true;
  }
  if (std::strncmp(name.str(), "hasGroupSpeaker", 15) == 0) {
    value = Variant(false);  // link groups arrive with speaker linking
    return true;
  }
  if (name == "orphanedSlave") {
    // Without link handlers every linked speaker is an orphan.
    value = Variant(!getControlId().isEmpty());
    return true;
  }
  if (name == "validPersistentID") {
    value = Variant(getId().find(String("00:00:00")) != 0);
    return true;
  }
  return SpeakerComponent::getProperty(value, name);
}

void DovrinSpeakerComponent::notify(ISubject* subject, IMessage& message) {
  SpeakerComponent::notify(subject, message);
  if (!messageHasId(message, Signals::kChanged) || !subject) return;
  auto p = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  if (p && p->getTag() >= kFirstChannelLinkTag && p->getTag() <= kLastChannelLinkTag &&
      getParams().findParameterByTag(p->getTag()) == p.get())
    linkOutputChannels(p.get());
}

void DovrinSpeakerComponent::applyMeterPacket(const MeterPacket& packet) {
  float values[kMaxMeterValues];
  int32_t count = 0;
  if (!readMeterValues(packet, values, count)) return;
  const int64_t now = SystemClock::now();
  const int32_t outputs = getOutputCount();
  const uint32_t kind = packet.meterKind;
  for (int32_t g = 0; g < packet.groupCount; ++g) {
    const MeterGroup& group = packet.groups[g];
    for (int32_t i = 0; i < group.valueCount; ++i) {
      const int32_t index = group.firstValue + i;
      if (index >= count) break;
      const double dB = levelToDb(values[index]);
      if (kind == SpeakerFamilyBinding::kLevel) {
        if (group.id == 0) {
          if (MeterDisplayModel* model = getMeterModel(kMainModel, true))
            feedHolder(kMainMeterHolder, modelPosition(*model, dB + 6.0), now);
        } else if (group.id == 9) {
          if (i == 0)
            if (MeterDisplayModel* model = getMeterModel(kCompressorLevelModel, false))
              feedHolder(kCompressorLevelHolder, modelPosition(*model, dB), now);
          if (i < 2)
            if (MeterDisplayModel* model = getMeterModel(kDeveloperModel, false))
              feedHolder(kDeveloperMeterHolder + i, modelPosition(*model, dB), now);
        } else if (group.id == 4 && outputs > 0) {
          const int32_t channel = i % outputs;
          const int32_t j = i / outputs;
          if (j > 1 || channel >= kMaxOutputs) continue;
          if (MeterDisplayModel* model = getMeterModel(kOutputModel + channel, false))
            feedHolder(kOutputMeterHolder + channel * 2 + j, modelPosition(*model, dB), now);
        }
      } else if (kind == SpeakerFamilyBinding::kReduction) {
        if (IParameter* reference = device_.compressorReduction)
          feedHolder(kCompressorReductionHolder, SpeakerFamilyBinding::rangePosition(*reference, dB, false), now);
      } else if (kind == SpeakerFamilyBinding::kPeakReduction || kind == SpeakerFamilyBinding::kRmsReduction) {
        if (i >= kMaxOutputs) continue;
        const bool peak = kind == SpeakerFamilyBinding::kPeakReduction;
        IParameter* reference = peak ? device_.outputPeakReduction[i] : device_.outputRmsReduction[i];
        if (!reference) continue;
        feedHolder((peak ? kOutputPeakReductionHolder : kOutputRmsReductionHolder) + i,
                   SpeakerFamilyBinding::rangePosition(*reference, dB, peak), now);
      }
    }
  }
}
