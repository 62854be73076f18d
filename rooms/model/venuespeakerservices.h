#pragma once

#include "speakers/components/speakerroomservices.h"

/// What the speakers ask of the rooms, answered from the current venue of
/// the VenueManager and, for the speaker inspector, through VenueServices.
/// Installed for the process by RoomsLibrary::registerLibrary. GUI thread
/// only.
class VenueSpeakerServices final : public SpeakerRoomServices {
 public:
  /// The process-wide services (lent).
  static VenueSpeakerServices& instance();

  bool holdsSpeaker(SpeakerComponent* speaker) override;
  void detachSpeaker(SpeakerNetworkItem* item) override;
  void removeSpeakerFromRooms(const String& speakerId) override;
  void soloChanged(SpeakerComponent* speaker, bool on, double value) override;
  bool canDragSpeakers() override;
  /// A user's unmute of a speaker input: the active room ends its solo
  /// (unforced) and turns Mute All off without notification.
  void inputUnmutedByUser() override;
  /// The speaker inspector start-up made focuses item and opens
  /// (VenueServices::showSpeakerProperties); nothing without one.
  void showSpeakerProperties(SpeakerNetworkItem* item) override;
};
