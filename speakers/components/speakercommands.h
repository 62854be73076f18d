#pragma once

#include "appshell/commands/commandrow.h"
#include "params/components/commandmsg.h"

class IParameter;
class SpeakerComponent;

/// The speaker commands (category "Speaker") as one speaker runs them:
/// steps of volume, delay and limiter threshold, unity volume, mute and
/// solo, EQ and factory reset, and the link commands that write "ctrl_id"
/// (Select Slave, Add Slave, Unslave, Dissolve Group).
///
/// Made on the stack for one command; the speaker is lent. GUI thread only.
class SpeakerCommands {
 public:
  static constexpr const char* kCategory = "Speaker";

  explicit SpeakerCommands(SpeakerComponent& speaker) : speaker_(speaker) {}

  /// True when a row of the table took the command (its handler answered
  /// true); false passes it on.
  static bool dispatch(SpeakerComponent& speaker, const CommandMsg& command);
  /// Announces every row to the static command list.
  static void registerCommands();

  /// Steps of the resolution q (0.1 volume and delay, 0.01 threshold) in
  /// single precision: a half step counts as a whole one, so from v the
  /// next value is the nearest multiple of q (away from zero at a half)
  /// plus or minus q. The parameter clamps the result.
  static float stepValue(float value, float resolution, bool up);

  bool selectSlave(const CommandMsg& command);
  bool addSlave(const CommandMsg& command);
  bool dissolveGroup(const CommandMsg& command);
  bool unslave(const CommandMsg& command);
  bool volumeUp(const CommandMsg& command);
  bool volumeDown(const CommandMsg& command);
  bool volumeUnity(const CommandMsg& command);
  bool delayUp(const CommandMsg& command);
  bool delayDown(const CommandMsg& command);
  bool thresholdUp(const CommandMsg& command);
  bool thresholdDown(const CommandMsg& command);
  bool muteToggle(const CommandMsg& command);
  bool soloToggle(const CommandMsg& command);
  bool resetEq(const CommandMsg& command);
  bool factoryReset(const CommandMsg& command);

  static const CommandRow<SpeakerCommands> kCommands[];

 private:
  bool step(IParameter* parameter, float resolution, bool up, const CommandMsg& command);
  bool toggle(IParameter* parameter, const CommandMsg& command);

  SpeakerComponent& speaker_;
};
