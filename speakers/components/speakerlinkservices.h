#pragma once

#include <cstdint>

#include "core/text/cstring.h"

class SpeakerComponent;

/// What a speaker asks of the links between speakers: the link manager
/// above the speaker model installs itself here while it exists, so a
/// speaker neither includes it nor makes it. Without an installed
/// implementation no speaker is linked: the speakers' link commands and
/// properties answer as for a speaker outside every link and change
/// nothing.
///
/// The implementation is lent (installed for its life); GUI thread only.
class SpeakerLinkServices {
 public:
  /// The installed implementation (lent), or null.
  static SpeakerLinkServices* get();
  /// Installs services (lent; null removes the current one).
  static void install(SpeakerLinkServices* services);
  /// Removes services when it is the installed one (its end); another
  /// installed implementation stays.
  static void uninstall(SpeakerLinkServices* services);

  /// Appends name to the link names whose aliases every linked speaker
  /// carries, unless it is already there.
  virtual void addLinkName(const CString& name) = 0;
  /// The speaker chosen by "Select Slave" (lent), or null.
  virtual SpeakerComponent* getPendingSlave() const = 0;
  /// Retained (null clears).
  virtual void setPendingSlave(SpeakerComponent* speaker) = 0;
  /// speaker joins the link its "ctrl_id" names (see SpeakerLinkManager).
  virtual void addSpeaker(SpeakerComponent* speaker) = 0;
  /// speaker leaves every link.
  virtual void removeSpeaker(SpeakerComponent* speaker) = 0;
  /// The members of the link speaker's "ctrl_id" names; 0 when there is
  /// none (also for null or an empty "ctrl_id").
  virtual int32_t countLinkMembers(const SpeakerComponent* speaker) const = 0;
  /// True when speaker's link has its master among its members.
  virtual bool hasLinkMaster(const SpeakerComponent* speaker) const = 0;
  /// Every member of speaker's link gets an empty "ctrl_id" (with update),
  /// then the link goes. Nothing when speaker is in no link.
  virtual void dissolveLink(SpeakerComponent* speaker) = 0;

 protected:
  ~SpeakerLinkServices() = default;
};
