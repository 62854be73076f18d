#pragma once

#include "core/text/string.h"
#include "speakers/components/speakercomponent.h"

/// The product family's speakers (and the base of a room's group
/// settings): its tree from the template named like it ("DovrinSpeaker",
/// "DovrinK7Speaker", "GroupSettings"), its references from the
/// "DovrinSpeaker" parameter list, the Dovrin meter routing, the link
/// aliases and properties, its context menu and the links between its own
/// output channels.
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

  /// The speaker's commands for a context menu opened on it, each run on
  /// this speaker: "Mute Speaker"; "Solo Speaker" while a room of the
  /// current venue holds it; "Select Slave"; "Add Slave" while a speaker
  /// waits to be added; "Dissolve Group" when it leads a link group;
  /// "Unslave" unless it belongs to a link group whose master is present.
  /// Separators before the mute, the solo and the link entries.
  tresult appendContextMenu(IMenu* menu) override;

  /// Links (or unlinks) the output channel pair of a channel link switch.
  void linkOutputChannels(IParameter* parameter);

 protected:
  /// The main meter 6 dB above the level, in the main model (made when
  /// missing; 0 when it cannot be).
  double mainMeterPosition(double level) override;
};
