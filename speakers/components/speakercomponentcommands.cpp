// The speaker commands of SpeakerComponent (category "Speaker").

#include <vector>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/ialert.h"
#include "remote/components/devicedefault.h"
#include "speakers/components/resetnotice.h"
#include "speakers/components/speakercommands.h"
#include "speakers/components/speakercomponent.h"

bool SpeakerComponent::checkCommandCategory(const CString& category) const {
  return category == "Speaker" || RemoteComponent::checkCommandCategory(category);
}

// The speaker's own table is tried first; the base class sees a command only when dispatch returns
// false.
bool SpeakerComponent::interpretCommand(const CommandMsg& command) {
  return SpeakerCommands::dispatch(*this, command) || Component::interpretCommand(command);
}

bool SpeakerComponent::confirmFactoryReset() {
  ObjectReference<IAlert> alert = createAlert();
  // Without an alert the answer is no, so a reset cannot pass as confirmed when nobody was asked.
  if (!alert) return false;
  alert->setQuestion(u"This will reset the speaker to its default settings.\nAre you sure you want to do this?",
                     AlertKind::kPlain);
  // Only a result of 0 counts as consent.
  return alert->run() == 0;
}

// One list goes through both component resets and is handed to ResetNotice a single time, after
// the last reset. The results of the three switch resets are dropped, so they add nothing to it.
void SpeakerComponent::resetEQ() {
  std::vector<CString> left;
  (void)DeviceDefault::reset(findParameter(CString("remote_peq_on")));
  if (UniversalComponent* eq = getInputEq()) eq->resetToDefaults(&left);
  if (UniversalComponent* filters = getInputFilters()) filters->resetToDefaults(&left);
  (void)DeviceDefault::reset(findParameter(CString("remote_hpf_on")));
  (void)DeviceDefault::reset(findParameter(CString("remote_lpf_on")));
  ResetNotice::tell(left);
}
