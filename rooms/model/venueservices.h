#pragma once

class Component;
class SpeakerNetworkItem;
class SpeakerRoom;

/// What the venues and rooms ask of the layers above them (the venue files
/// and the inspectors), which install the one implementation: the model
/// announces, it never includes them. Without an installed implementation
/// no change is saved automatically, the pages stay as they are, no
/// inspector follows the rooms and there is no speaker inspector.
///
/// The implementation is lent (installed for the process); GUI thread only.
class VenueServices {
 public:
  /// The installed implementation (lent), or null.
  static VenueServices* get();
  /// Installs services (lent; null removes the current one).
  static void install(VenueServices* services);

  /// Something autosave looks at changed: a venue's rooms or a room's
  /// layout.
  virtual void venueChanged() = 0;
  /// The venue page (on) or the start page is to show.
  virtual void showVenuePage(bool on) = 0;
  /// room (lent) became the active room of its venue: the group editor
  /// shows its group settings.
  virtual void roomActivated(SpeakerRoom* room) = 0;
  /// The speaker inspector (lent) as start-up made it, or null: a room
  /// observes its "SpeakerProps" and reads and closes its editor
  /// ("showSpeakerProps").
  virtual Component* getSpeakerInspector() = 0;
  /// The speaker inspector inspects item (lent; null keeps its speaker)
  /// and opens. Nothing without a speaker inspector.
  virtual void showSpeakerProperties(SpeakerNetworkItem* item) = 0;

 protected:
  ~VenueServices() = default;
};
