#pragma once

#include <cstdint>

#include "remote/components/remotecomponent.h"

/// A speaker's graphic EQ ("geq": "gain1".."gain31" with tags 0..30, "on",
/// "ston", "mem_ab"). Once initialised it signals "bandsChanged" (no
/// arguments) to its observers whenever a band gain changes, from the user
/// or from the device.
///
/// Created by class name through the class registry. Owns what
/// RemoteComponent owns. GUI thread only.
class GEQComponent : public RemoteComponent {
  DECLARE_CLASS(GEQComponent, RemoteComponent)
 public:
  static constexpr int32_t kBandCount = 31;

  GEQComponent() = default;
  GEQComponent(const GEQComponent& other) = default;

  /// Makes every parameter tell this component of its changes, then
  /// initialises as RemoteComponent.
  tresult initialize(IUnknown* context) override;
  /// "changed" of a band gain (tag 0..30) signals "bandsChanged" at once.
  void notify(ISubject* subject, IMessage& message) override;
};
