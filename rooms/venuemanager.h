#pragma once

#include "params/components/component.h"

/// The venues of the installation: the current venue with its rooms, the
/// venue files, their history and cache. One instance per process, a child
/// of the runtime root, which owns it. GUI thread only.
///
/// So far it holds no venue: no room holds a speaker.
class VenueManager : public Component {
  DECLARE_CLASS_ABSTRACT(VenueManager, Component)
 public:
  static constexpr const char* kName = "VenueManager";

  /// The process-wide manager (lent): made on first use as a child of the
  /// runtime root.
  static VenueManager* instance();
  /// The process-wide manager when it exists (lent), else null.
  static VenueManager* peekInstance();

  VenueManager();
  ~VenueManager() override;
};
