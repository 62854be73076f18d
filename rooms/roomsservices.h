#pragma once

#include "rooms/model/venueservices.h"

/// What the venues and rooms ask of the layers above them, answered by the
/// venue manager (autosave, pages) and the inspectors, each only when
/// start-up made it: nothing here makes one. Installed for the process by
/// RoomsLibrary::registerLibrary. Holds nothing; GUI thread only.
class RoomsServices final : public VenueServices {
 public:
  /// The process-wide services (lent).
  static RoomsServices& instance();

  /// VenueManager::noteChange.
  void venueChanged() override;
  /// The venue manager's "showVenue" := on, with update.
  void showVenuePage(bool on) override;
  /// The group inspector inspects room.
  void roomActivated(SpeakerRoom* room) override;
  Component* getSpeakerInspector() override;
  /// The speaker inspector focuses item (when not null) and
  /// "showSpeakerProps" := 1, with update.
  void showSpeakerProperties(SpeakerNetworkItem* item) override;
};
