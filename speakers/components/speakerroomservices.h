#pragma once

#include "core/text/string.h"

class SpeakerComponent;
class SpeakerNetworkItem;

/// What the speaker model asks of the rooms and venues above it (which
/// install the one implementation): the speakers never include the rooms.
/// Without an installed implementation no room holds a speaker, nothing
/// can be dragged and the calls do nothing.
///
/// The implementation is lent (installed for the process); GUI thread only.
class SpeakerRoomServices {
 public:
  /// The installed implementation (lent), or null.
  static SpeakerRoomServices* get();
  /// Installs services (lent; null removes the current one).
  static void install(SpeakerRoomServices* services);

  /// True when a room of the current venue holds speaker.
  virtual bool holdsSpeaker(SpeakerComponent* speaker) = 0;
  /// The room of the current venue that holds the item's speaker lets go of
  /// it (its speaker goes away).
  virtual void detachSpeaker(SpeakerNetworkItem* item) = 0;
  /// Every position of speakerId leaves every room of the current venue.
  virtual void removeSpeakerFromRooms(const String& speakerId) = 0;
  /// "solo" of speaker changed to on; the active room solos it or ends its
  /// solo when it holds the listed item of speaker.
  virtual void soloChanged(SpeakerComponent* speaker, bool on, double value) = 0;
  /// True when the current venue has an active room that is not locked.
  virtual bool canDragSpeakers() = 0;
  /// The speaker inspector shows the properties of item (lent; the speaker
  /// just selected alone): it inspects item and opens.
  virtual void showSpeakerProperties(SpeakerNetworkItem* item) = 0;
  /// The user unmuted a speaker's input: the active room of the current
  /// venue ends its solo (not forced) and turns its Mute All off without
  /// notification. Nothing without an active room (and in this base).
  virtual void inputUnmutedByUser() {}

 protected:
  ~SpeakerRoomServices() = default;
};
