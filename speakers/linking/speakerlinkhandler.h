#pragma once

#include <vector>

#include "core/text/cstring.h"
#include "core/text/string.h"
#include "speakers/components/componentlinkhandler.h"

class SpeakerComponent;
class SpeakerNetworkManager;

/// The members of one speaker link: the speakers whose "ctrl_id" is the
/// link id. The master is the member whose own id is the link id; only its
/// linkable changes travel, to the same-named components of the others.
/// Members are kept in link order (master first, then by id).
///
/// Owns one reference to each member (see ComponentLinkHandler). GUI
/// thread only.
class SpeakerLinkHandler : public ComponentLinkHandler {
  DECLARE_CLASS(SpeakerLinkHandler, ComponentLinkHandler)
 public:
  static constexpr const char* kName = "SpeakerLinkHandler";

  /// Empty link id (the class factory).
  SpeakerLinkHandler() : SpeakerLinkHandler(String()) {}
  explicit SpeakerLinkHandler(const String& linkId);
  SpeakerLinkHandler(const SpeakerLinkHandler& other) = default;
  ~SpeakerLinkHandler() override;

  const String& getLinkId() const { return linkId_; }

  /// The first member whose id equals the link id (lent), or null.
  SpeakerComponent* findMaster() const;
  /// The member at index as a speaker (lent), null outside.
  SpeakerComponent* getSpeaker(int32_t index) const;
  /// Sorts the members in link order (SpeakerComponent::compare).
  void sortMembers();
  /// Marks each member's item in list (lent; null: nothing) listable
  /// unless it is a slave whose master is present, then has the list
  /// filter again.
  void updateListingFlags(SpeakerNetworkManager* list);
  /// Points the master's link aliases (name + member position 1..5) at the
  /// members' parameters of that name, after unbinding them all; nothing
  /// without a master.
  void bindAliases(const std::vector<CString>& linkNames);

  /// The removal of a speaker: the base removal, "propertyChanged" from the
  /// master when there is one, then the listing flags.
  void removeComponent(Component* component) override;

 private:
  String linkId_;
};
