#pragma once

#include "remote/components/remotecomponent.h"

/// The input channel of a speaker ("line/ch1"). A user who unmutes it ends
/// the solo and the Mute All of the room that is active in the current
/// venue; a mute change from the device or from code leaves the room alone.
///
/// Owns what RemoteComponent owns. GUI thread only.
class InputComponent : public RemoteComponent {
  DECLARE_CLASS(InputComponent, RemoteComponent)
 public:
  /// Tag of the channel's "mute".
  static constexpr int32_t kTagMute = 3;

  InputComponent() = default;
  InputComponent(const InputComponent& other) = default;

  /// "mute" set to 0 during a user edit: the active room ends its solo (not
  /// forced) and its Mute All; then as RemoteComponent. True.
  bool paramChanged(IParameter* parameter) override;

  /// True when parameter is this channel's mute, set to off (an integer 0,
  /// or a finite number that converts to 0) by the user (editing flag).
  static bool isUserUnmute(IParameter* parameter);
};
