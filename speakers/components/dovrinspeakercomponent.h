#pragma once

#include "core/text/string.h"
#include "speakers/components/speakercomponent.h"

class IContextMenu;

/// The product family's speakers (and the base of a room's group
/// settings): its tree from the template named like it ("DovrinSpeaker",
/// "DovrinK7Speaker", "GroupSettings"), its references from the
/// "DovrinSpeaker" parameter list, the Dovrin meter routing, the link
/// aliases and properties and the links between its own output channels.
/// GUI thread only; owns what SpeakerComponent owns and the channel link
/// handlers (as children).
class DovrinSpeakerComponent : public SpeakerComponent {
  DECLARE_CLASS(DovrinSpeakerComponent, SpeakerComponent)
 public:
  /// The link names, in order; each gets the aliases <name>1 .. <name>5.
  static constexpr const char* kLinkNames[] = {"meter", "clip", "limit", "thermalstate", "temperature"};
  static constexpr int32_t kLinkAliasCount = 5;
  /// Tags of the output channel link switches "linkCh_1_2" .. "linkCh_3_4".
  static constexpr int32_t kFirstChannelLinkTag = 46;
  static constexpr int32_t kLastChannelLinkTag = 49;

  /// Empty name (the class factory): "DovrinK7Speaker".
  DovrinSpeakerComponent();
  /// Named name, with the tree of the template of that name.
  explicit DovrinSpeakerComponent(const String& name);
  DovrinSpeakerComponent(const DovrinSpeakerComponent& other) = default;
  /// Stops observing "ctrl_id", removes the channel link handlers.
  ~DovrinSpeakerComponent() override;

  /// "family" ("RQ"), "hasGroupSpeaker<N>", "orphanedSlave",
  /// "validPersistentID"; others as SpeakerComponent.
  bool getProperty(Variant& value, const CString& name) override;
  /// As SpeakerComponent, then the output channel links (tags 46..49).
  void notify(ISubject* subject, IMessage& message) override;
  /// Dovrin meter routing.
  void applyMeterPacket(const Korvalis::ZEL::MeterPacket& packet) override;
  /// The Dovrin tags, the link aliases.
  void bindParameters() override;

  /// Links (or unlinks) the output channel pair of a channel link switch.
  void linkOutputChannels(IParameter* parameter);
};
