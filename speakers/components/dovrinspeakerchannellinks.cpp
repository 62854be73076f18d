// The links between the output channels of one Dovrin speaker.

#include "core/values/variant.h"
#include "speakers/components/dovrinspeakercomponent.h"

void DovrinSpeakerComponent::linkOutputChannels(IParameter* parameter) {
  if (!parameter) return;
  if (ObjectNode* link = findChild(String(parameter->getName().str()))) {
    if (removeChild(link)) link->release();
  }
  // The handler that links the pair arrives with speaker linking.
}
