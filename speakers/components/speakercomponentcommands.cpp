// The speaker commands of SpeakerComponent (category "Speaker").

#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/ialert.h"
#include "speakers/components/speakercommands.h"
#include "speakers/components/speakercomponent.h"

namespace {

void resetToDefault(IParameter* parameter) {
  if (!parameter) return;
  Variant value;
  parameter->getDefault(value);
  parameter->setValue(value, true);
}

}  // namespace

bool SpeakerComponent::checkCommandCategory(const CString& category) const {
  return category == "Speaker" || RemoteComponent::checkCommandCategory(category);
}

bool SpeakerComponent::interpretCommand(const CommandMsg& command) {
  return SpeakerCommands::dispatch(*this, command) || Component::interpretCommand(command);
}

bool SpeakerComponent::confirmFactoryReset() {
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return false;
  alert->setQuestion(u"This will reset the speaker to its default settings.\nAre you sure you want to do this?",
                     AlertKind::kPlain);
  return alert->run() == 0;
}

void SpeakerComponent::resetEQ() {
  resetToDefault(findParameter(CString("remote_peq_on")));
  if (UniversalComponent* eq = getInputEq()) eq->resetToDefaults();
  if (UniversalComponent* filters = getInputFilters()) filters->resetToDefaults();
  resetToDefault(findParameter(CString("remote_hpf_on")));
  resetToDefault(findParameter(CString("remote_lpf_on")));
}
