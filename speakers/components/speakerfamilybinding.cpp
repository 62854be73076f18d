/*
 * Looks up a speaker's parameters by tag and stores them in its device record, adjusting the flags
 * of a few on the way. Tags of the top list come from the family's table, while those of the
 * input, output, limiter and compressor blocks are fixed numbers here. The channels must therefore
 * exist before binding. A separate helper turns a dB value into a position within a parameter's
 * own range.
 */
#include "speakers/components/speakerfamilybinding.h"

#include <algorithm>

#include "core/values/variant.h"
#include "params/parameters/ilistparam.h"

namespace {

// Accepts a null component and then answers null.
IParameter* byTag(const Component* component, int32_t tag) {
  return component ? component->getParams().findParameterByTag(tag) : nullptr;
}

}  // namespace

void SpeakerFamilyBinding::bindCommon(SpeakerComponent& speaker, SpeakerComponent::DeviceParams& device,
                                      const SpeakerFamilyTags& tags, bool withCompressor) {
  device.selectionSource = byTag(&speaker, tags.selection);
  device.nickname = byTag(&speaker, tags.nickname);
  device.temperatureFahrenheit = byTag(&speaker, tags.temperatureFahrenheit);
  device.temperatureCelsius = byTag(&speaker, tags.temperatureCelsius);
  device.optionCard = byTag(&speaker, tags.optionCard);
  Component* input = speaker.getInputChannel();
  // Without an input channel or its "limit" child the threshold reference is left as it was, not
  // cleared; the compressor reduction below behaves the same way.
  if (Component* limit = input ? input->findChildComponent(String("limit")) : nullptr)
    device.limiterThreshold = byTag(limit, 1);
  device.limiterOn = byTag(&speaker, tags.limiterOn);
  if (input) {
    device.inputMeter = byTag(input, 8);
    // A device without grouped meter packets reports its level only as
    // this value (SpeakerComponent::onIdle): it is mirrored from every
    // device, also where the model marks it private. Nothing here ever
    // sends it: the value only comes from the device.
    if (device.inputMeter) device.inputMeter->setFlag(ParamFlags::kPublic, true);
    device.inputMute = byTag(input, 3);
    device.inputVolume = byTag(input, 1);
    device.inputVolumeEnable = byTag(input, 2);
    device.inputDelay = byTag(input, 4);
    device.inputDelayEnable = byTag(input, 5);
  }
  for (int32_t k = 0; k < speaker.getOutputCount(); ++k) {
    Component* output = speaker.getOutputChannel(k);
    // A missing output leaves its two slots untouched and the others keep their index.
    if (!output) continue;
    device.outputPeakReduction[k] = byTag(output, 11);
    device.outputRmsReduction[k] = byTag(output, 10);
  }
  if (withCompressor)
    if (Component* comp = input ? input->findChildComponent(String("comp")) : nullptr)
      device.compressorReduction = byTag(comp, 8);

  device.currentNetwork = byTag(&speaker, tags.currentNetwork);
  if (device.currentNetwork) device.currentNetwork->setFlag(ParamFlags::kNotifyController, true);
  if (IParameter* comments = byTag(&speaker, tags.comments)) comments->setFlag(ParamFlags::kStorable, false);
  // Cleared first, so that a parameter which turns out not to be a list leaves null and not an
  // earlier binding.
  device.networkList = nullptr;
  if (IParameter* list = byTag(&speaker, tags.networkList)) {
    auto asList = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(list));
    if (asList) {
      device.networkList = list;
      list->setFlag(ParamFlags::kNotifyController, true);
    }
  }
}

// For a range of -60 to 0, -90 dB gives -0.5, or 0 with floorAtMinimum. There is no upper limit: 6
// dB gives 1.1.
double SpeakerFamilyBinding::rangePosition(IParameter& reference, double dB, bool floorAtMinimum) {
  Variant minimum, maximum;
  reference.getMin(minimum);
  reference.getMax(maximum);
  const double low = minimum.asDouble();
  const double span = maximum.asDouble() - low;
  if (span == 0.0) return 0.0;
  if (floorAtMinimum) dB = std::max(dB, low);
  return (dB - low) / span;
}
