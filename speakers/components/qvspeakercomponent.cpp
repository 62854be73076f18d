/*
 * Sets up a speaker from one fixed template and routes its meter packets by group id.
 * bindParameters() fills device_, and applyMeterPacket() later reads the reduction parameters from
 * there, so a reduction without a bound parameter is not shown. Levels are placed through the
 * display models instead, with the raw value as fallback for the outputs.
 */
#include "speakers/components/qvspeakercomponent.h"

#include "platform/system/kernel/systemclock.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "speakers/components/speakerfamilybinding.h"

using namespace Korvalis::ZEL;

DEFINE_CLASS(QVSpeakerComponent, SpeakerComponent, "QVSpeakerComponent");

namespace {

// Matched to the fields by position; the numbers differ from those of the Dovrin family, so the
// two tables cannot be shared.
constexpr SpeakerFamilyTags kQVTags{/*selection*/ 9,    /*nickname*/ 19,  /*fahrenheit*/ 22,
                                    /*celsius*/ 23,
                                    /*optionCard*/ 33,  /*limiterOn*/ 30, /*currentNetwork*/ 27,
                                    /*networkList*/ 26, /*comments*/ 20};

}  // namespace

QVSpeakerComponent::QVSpeakerComponent() : SpeakerComponent(String(kTemplate)) {
  (void)ComponentBuilder::buildFromTemplate(this, kTemplate, &RemoteComponent::kClassInfo);
}

bool QVSpeakerComponent::getProperty(Variant& value, const CString& name) {
  if (name == "family") {
    value = Variant(String("QV"));
    return true;
  }
  return SpeakerComponent::getProperty(value, name);
}

void QVSpeakerComponent::bindParameters() {
  SpeakerFamilyBinding::bindCommon(*this, device_, kQVTags, false);
  if (device_.networkList) observe(device_.networkList);
}

void QVSpeakerComponent::applyMeterPacket(const MeterPacket& packet) {
  SpeakerMeters& meters = getMeters();
  float values[SpeakerMeters::kMaxValues];
  int32_t count = 0;
  if (!meters.readValues(packet, values, count)) return;
  const int64_t now = SystemClock::now();
  // Only this one kind is told apart; a packet of any other kind is read as levels.
  const bool reductions = packet.meterKind == SpeakerFamilyBinding::kReduction;
  for (int32_t g = 0; g < packet.groupCount; ++g) {
    const MeterGroup& group = packet.groups[g];
    for (int32_t i = 0; i < group.valueCount; ++i) {
      const int32_t index = group.firstValue + i;
      // Stops at the values really read, even if the group announces more.
      if (index >= count) break;
      const double value = values[index];
      const double dB = SpeakerMeters::levelToDb(value);
      if (reductions) {
        if (i >= kMaxOutputs || (group.id != 4 && group.id != 0)) continue;
        // Both reductions arrive in one packet kind, so the group id separates them: 4 is peak, 0
        // is RMS. Value 2 of group 4 thus goes to kOutputPeakReductionHolder + 2.
        IParameter* reference = group.id == 4 ? device_.outputPeakReduction[i] : device_.outputRmsReduction[i];
        if (!reference) continue;
        const int32_t holder =
            (group.id == 4 ? SpeakerMeters::kOutputPeakReductionHolder : SpeakerMeters::kOutputRmsReductionHolder) + i;
        meters.feedHolder(holder, SpeakerFamilyBinding::rangePosition(*reference, dB, false), now);
      } else if (group.id == 0) {
        feedMainMeter(value, now);
      } else if (group.id == 4 && i < kMaxOutputs) {
        MeterDisplayModel* model = getMeterModel(SpeakerMeters::kOutputModel + i, false);
        // Without a display model the value itself serves as the position, so the output meters
        // still move.
        const double position = model ? SpeakerMeters::modelPosition(*model, dB) : value;
        // One level per output drives both holders of its pair: output 1 fills offsets 2 and 3.
        meters.feedHolder(SpeakerMeters::kOutputMeterHolder + i * 2, position, now);
        meters.feedHolder(SpeakerMeters::kOutputMeterHolder + i * 2 + 1, position, now);
      }
    }
  }
}
