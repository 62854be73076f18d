// The speaker commands of SpeakerComponent (category "Speaker").

#include "speakers/components/speakercomponent.h"

bool SpeakerComponent::checkCommandCategory(const CString& category) const {
  return category == "Speaker" || RemoteComponent::checkCommandCategory(category);
}

bool SpeakerComponent::interpretCommand(const CommandMsg& command) { return Component::interpretCommand(command); }

bool SpeakerComponent::confirmFactoryReset() { return false; }

void SpeakerComponent::resetEQ() {}
