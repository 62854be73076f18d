#pragma once

#include "remote/components/remotecomponent.h"

/// A speaker's limiter ("limit", "devlimit"): a plain mirrored block whose
/// class the component model names. Owns what RemoteComponent owns.
class LimiterComponent : public RemoteComponent {
  DECLARE_CLASS(LimiterComponent, RemoteComponent)
 public:
  LimiterComponent() = default;
  LimiterComponent(const LimiterComponent& other) = default;
};
