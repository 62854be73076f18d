#pragma once

#include "remote/components/remotecomponent.h"

/// The developer multi-band limiter of a QV output ("multilimiter"): a
/// plain mirrored block whose class the component model names. Owns what
/// RemoteComponent owns.
class MultiLimiterComponent : public RemoteComponent {
  DECLARE_CLASS(MultiLimiterComponent, RemoteComponent)
 public:
  MultiLimiterComponent() = default;
  MultiLimiterComponent(const MultiLimiterComponent& other) = default;
};
