/*
 * Carries out the menu and key commands of one speaker. dispatch() wraps the speaker in a
 * short-lived object and finds the method through the command table. Each method is called in two
 * modes: with checkOnly it only answers whether the command is available, and otherwise it acts.
 * Linking takes two commands on two speakers: the first stores a pending slave in the link
 * service, and the second, run on the future master, uses it up.
 */
#include "speakers/components/speakercommands.h"

#include <cmath>

#include "appshell/commands/staticcommandlist.h"
#include "core/values/variant.h"
#include "params/components/icommandstate.h"
#include "params/parameters/iparameter.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerlinkservices.h"

// The names are the keys by which commands are found, and the speaker's context menu uses the same
// strings, so a renamed row needs the menu changed too. The row of nulls ends the table; new rows
// go before it.
const CommandRow<SpeakerCommands> SpeakerCommands::kCommands[] = {
    {kCategory, "Select Slave", &SpeakerCommands::selectSlave, 0, 0, nullptr},
    {kCategory, "Add Slave", &SpeakerCommands::addSlave, 0, 0, nullptr},
    {kCategory, "Dissolve Group", &SpeakerCommands::dissolveGroup, 0, 0, nullptr},
    {kCategory, "Unslave", &SpeakerCommands::unslave, 0, 0, nullptr},
    {kCategory, "Increase Volume", &SpeakerCommands::volumeUp, 0, 0, nullptr},
    {kCategory, "Decrease Volume", &SpeakerCommands::volumeDown, 0, 0, nullptr},
    {kCategory, "Volume Unity", &SpeakerCommands::volumeUnity, 0, 0, nullptr},
    {kCategory, "Increase Delay", &SpeakerCommands::delayUp, 0, 0, nullptr},
    {kCategory, "Decrease Delay", &SpeakerCommands::delayDown, 0, 0, nullptr},
    {kCategory, "Increase Threshold", &SpeakerCommands::thresholdUp, 0, 0, nullptr},
    {kCategory, "Decrease Threshold", &SpeakerCommands::thresholdDown, 0, 0, nullptr},
    {kCategory, "Mute Speaker", &SpeakerCommands::muteToggle, 0, 0, nullptr},
    {kCategory, "Solo Speaker", &SpeakerCommands::soloToggle, 0, 0, nullptr},
    {kCategory, "Reset EQ", &SpeakerCommands::resetEq, 0, 0, nullptr},
    {kCategory, "Factory Reset", &SpeakerCommands::factoryReset, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

namespace {

constexpr float kCoarseStep = 0.1f;  // volume (dB) and delay (ms)
constexpr float kFineStep = 0.01f;   // limiter threshold (dB)

bool isOn(IParameter& parameter) {
  Variant value;
  parameter.getValue(value);
  return value.asDouble() != 0;
}

// A null parameter reads as empty text.
String textOf(IParameter* parameter) {
  String text;
  if (parameter) parameter->toString(text);
  return text;
}

/// Sets the "ctrl_id" of speaker to text, with update; false without one.
bool setControlId(SpeakerComponent& speaker, const String& text) {
  IParameter* controlId = speaker.findParameter(CString("ctrl_id"));
  if (!controlId) return false;
  controlId->fromString(text, true);
  return true;
}

}  // namespace

// The object lives just for this call, so nothing may be kept in it between a check and the run
// that follows.
bool SpeakerCommands::dispatch(SpeakerComponent& speaker, const CommandMsg& command) {
  SpeakerCommands commands(speaker);
  return dispatchCommandRows(commands, kCommands, command);
}

void SpeakerCommands::registerCommands() { StaticCommandList::addRows(kCommands); }

float SpeakerCommands::stepValue(float value, float resolution, bool up) {
  const float perUnit = 1.f / resolution;
  const float sign = value < 0 ? -resolution : resolution;
  // Rounds the magnitude to the nearest whole step before moving, so values between steps fall
  // onto the grid. With resolution 0.1, going up from 1.26 gives 13 steps, 1.3, then 1.4; from
  // -0.34 it gives 3 steps, -0.3, then -0.2. The resolution must be above zero.
  const float steps = std::floor(std::fabs(value) * perUnit + 0.5f);
  return up ? sign * steps + resolution : sign * steps - resolution;
}

bool SpeakerCommands::step(IParameter* parameter, float resolution, bool up, const CommandMsg& command) {
  // The command counts as available and handled even when the speaker has no such parameter; it
  // then does nothing.
  if (command.checkOnly || !parameter) return true;
  Variant value;
  parameter->getValue(value);
  const float next = stepValue(static_cast<float>(value.asDouble()), resolution, up);
  parameter->setValue(Variant(static_cast<double>(next)), true);
  return true;
}

bool SpeakerCommands::volumeUp(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().inputVolume, kCoarseStep, true, c);
}
bool SpeakerCommands::volumeDown(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().inputVolume, kCoarseStep, false, c);
}
bool SpeakerCommands::delayUp(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().inputDelay, kCoarseStep, true, c);
}
bool SpeakerCommands::delayDown(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().inputDelay, kCoarseStep, false, c);
}
bool SpeakerCommands::thresholdUp(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().limiterThreshold, kFineStep, true, c);
}
bool SpeakerCommands::thresholdDown(const CommandMsg& c) {
  return step(speaker_.getDeviceParams().limiterThreshold, kFineStep, false, c);
}

bool SpeakerCommands::volumeUnity(const CommandMsg& command) {
  if (command.checkOnly) return true;
  if (IParameter* volume = speaker_.getDeviceParams().inputVolume) volume->setValue(Variant(0.0), true);
  return true;
}

bool SpeakerCommands::toggle(IParameter* parameter, const CommandMsg& command) {
  // Unlike step(), a missing parameter makes the command unavailable, since there is no state to
  // show or flip.
  if (!parameter) return false;
  const bool on = isOn(*parameter);
  if (command.checkOnly) {
    // The check also reports the present state, so the menu entry can carry a check mark; an
    // answer object without ICommandState is passed over.
    if (auto state = queryReference<ICommandState>(command.answer))
      state->setStateProperty(ICommandState::kCheckMark, on ? 1 : 0);
    return true;
  }
  // Any nonzero value counts as on and becomes 0.
  parameter->setValue(Variant(int32_t{on ? 0 : 1}), true);
  return true;
}

bool SpeakerCommands::muteToggle(const CommandMsg& command) {
  return toggle(speaker_.getDeviceParams().inputMute, command);
}

bool SpeakerCommands::soloToggle(const CommandMsg& command) {
  return toggle(speaker_.findParameter(CString("solo")), command);
}

bool SpeakerCommands::resetEq(const CommandMsg& command) {
  if (!command.checkOnly) speaker_.resetEQ();
  return true;
}

bool SpeakerCommands::factoryReset(const CommandMsg& command) {
  // The order matters: a mere check must not open the confirmation. A declined reset still counts
  // as handled.
  if (command.checkOnly || !speaker_.confirmFactoryReset()) return true;
  // The device keeps the switch at 1 after a reset: it is cleared here
  // (without sending) so that every reset the user confirms is sent.
  if (IParameter* reset = speaker_.getParams().findParameterByTag(SpeakerComponent::kFactoryResetTag))
    reset->setValue(Variant(0.0), false);
  speaker_.factoryReset();
  return true;
}

bool SpeakerCommands::selectSlave(const CommandMsg& command) {
  // A speaker whose control id equals its own id leads a group and cannot be picked as a slave;
  // two empty ids are equal as well.
  if (command.checkOnly) return speaker_.getId() != speaker_.getControlId();
  if (SpeakerLinkServices* links = SpeakerLinkServices::get()) links->setPendingSlave(&speaker_);
  return true;
}

bool SpeakerCommands::addSlave(const CommandMsg& command) {
  SpeakerLinkServices* links = SpeakerLinkServices::get();
  SpeakerComponent* slave = links ? links->getPendingSlave() : nullptr;
  // Only speakers of one model link: checked when the command is offered
  // and again when it runs (it may be run without being offered).
  IParameter* ownModel = speaker_.getDeviceParams().model;
  IParameter* slaveModel = slave ? slave->getDeviceParams().model : nullptr;
  // Models are compared by their displayed text, and a missing model parameter on either side
  // rules the link out.
  const bool sameModel = ownModel && slaveModel && textOf(ownModel) == textOf(slaveModel);
  if (command.checkOnly) return sameModel;
  // The slave's "ctrl_id" is looked for before anything is written, so that this speaker is not
  // made a master for a slave that cannot follow.
  if (sameModel && slave->findParameter(CString("ctrl_id"))) {
    const String masterId = speaker_.getId();
    // Holds the slave while both ids are set, since those updates may set off other code.
    ObjectReference<SpeakerComponent> keep(slave);
    // Both get this speaker's id: it becomes master by carrying its own id, and the slave follows
    // by carrying the same one. The slave is written only if the master could be.
    if (setControlId(speaker_, masterId)) (void)setControlId(*slave, masterId);
  }
  // The pending slave is used up even when the models differ, so a new attempt starts again with
  // "Select Slave".
  if (links) links->setPendingSlave(nullptr);
  return true;
}

bool SpeakerCommands::unslave(const CommandMsg& command) {
  // Available only while a control id is set; running it clears that id.
  if (command.checkOnly) return !speaker_.getControlId().isEmpty();
  (void)setControlId(speaker_, String());
  if (SpeakerLinkServices* links = SpeakerLinkServices::get()) links->setPendingSlave(nullptr);
  return true;
}

bool SpeakerCommands::dissolveGroup(const CommandMsg& command) {
  // Offered without a test here; the context menu decides by itself whether the speaker leads a
  // group.
  if (command.checkOnly) return true;
  SpeakerLinkServices* links = SpeakerLinkServices::get();
  if (!links) return true;
  links->dissolveLink(&speaker_);
  links->setPendingSlave(nullptr);
  return true;
}
