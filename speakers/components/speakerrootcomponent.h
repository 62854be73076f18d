#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/text/string.h"
#include "remote/client/clientrootcomponent.h"

class SpeakerComponent;

/// The client-side root of one speaker's mirrored tree: chooses the speaker
/// family from the device's model text, subscribes with the meter kinds
/// "levl redu", hands every meter packet to its speaker component and
/// stamps the last user change of a storable, public parameter.
///
/// The speaker component stands for the device's root: the device's urls,
/// value paths and "Synchronize" start there.
///
/// Stored settings (a venue position's, a preset, a pasted snapshot, a
/// group's settings) mean the device's own list entries and ranges, which
/// the tree holds only once the device's state has been applied: until
/// then they wait here (whenStateApplied) and are applied once, right after
/// the first "Synchronize".
///
/// Owns its tree (as ClientRootComponent), whose only child is the speaker
/// component (lent through getSpeaker), and the work waiting for the
/// device's state with whatever that work holds. GUI thread only.
class SpeakerRootComponent : public ClientRootComponent {
  DECLARE_CLASS(SpeakerRootComponent, ClientRootComponent)
 public:
  /// The "clientOptions" of "Subscribe": the meter kinds the speaker sends.
  static constexpr const char* kClientOptions = "levl redu";

  /// An empty model (the class factory): a "DovrinK7Speaker".
  SpeakerRootComponent() : SpeakerRootComponent(String()) {}
  /// A root named "" on the process-wide network managers whose speaker is
  /// chosen by model: beginning with "QV": QVSpeakerComponent; else "K6"
  /// anywhere: DovrinSpeakerComponent "DovrinSpeaker"; else
  /// DovrinSpeakerComponent "DovrinK7Speaker".
  explicit SpeakerRootComponent(const String& model);
  /// When the speaker's tree is made: with the root, or by buildSpeaker
  /// (a root that subscribes first, so that a tree in the making holds up
  /// no other speaker's subscription).
  enum class Build { kNow, kLater };
  /// The same on the given managers (lent; they must outlive the root).
  /// With Build::kLater the root has no speaker until buildSpeaker (or the
  /// first record from the device) makes it.
  SpeakerRootComponent(const String& model, Korvalis::ZEL::INetworkManager* network,
                       Korvalis::ZEL::IFileTransferManager* files, Build build = Build::kNow);
  /// A copy of the tree and the tick; the speaker is the copy's first child
  /// when that is a speaker component.
  SpeakerRootComponent(const SpeakerRootComponent& other);

  /// The speaker component (lent; the tree owns it), or null.
  SpeakerComponent* getSpeaker() const { return speaker_; }
  /// A root made with Build::kLater: makes the speaker's tree for the model
  /// given then and initializes the root. Later calls, and calls on a root
  /// built at once, do nothing.
  void buildSpeaker();
  /// System tick (ms) of the last user change of a storable, public
  /// parameter; 0 before the first.
  int64_t getLastUserChange() const { return lastUserChange_; }
  /// Called after every root stamps a user change (null: nobody). One
  /// listener for the process (what saves those changes); GUI thread only.
  static void setUserChangeListener(void (*listener)());

  /// How many full "Synchronize" messages of the device were applied: 0
  /// until the tree first holds the device's state.
  int32_t getSynchronizeCount() const { return synchronizeCount_; }

  /// True once the tree holds the device's state (a "Synchronize" was
  /// applied).
  bool holdsDeviceState() const { return synchronizeCount_ > 0; }

  /// Work that needs the device's state in the tree.
  using StateWork = std::function<void()>;
  /// Runs work at once when the tree holds the device's state; otherwise
  /// keeps it (with whatever it holds) and runs it right after the first
  /// "Synchronize" has been applied, in the order kept. Later "Synchronize"
  /// messages (a new subscription) run nothing again. A non-null owner
  /// names the work for cancelStateWork and replaces work the same owner
  /// left waiting; owner is only compared, never used. Work still waiting
  /// when the root goes is dropped unrun.
  void whenStateApplied(const void* owner, StateWork work);
  /// Drops the waiting work of owner (none: nothing).
  void cancelStateWork(const void* owner);
  /// True while work of owner waits for the device's state.
  bool isStateWorkWaiting(const void* owner) const;
  /// The speaker root whose tree holds node (lent), or null when node is in
  /// no speaker's tree.
  static SpeakerRootComponent* above(const ObjectNode* node);
  /// work through the speaker root above node (whenStateApplied); at once
  /// when node is in no speaker's tree, which holds no device state to wait
  /// for.
  static void runWhenStateApplied(const ObjectNode& node, const void* owner, StateWork work);

  /// As ClientRootComponent, counted; the first one then runs the waiting
  /// work.
  void applySyncData(MessageAttributes* message) override;
  /// Stamps the last user change (storable and public parameter, not while
  /// synchronizing), then as ClientRootComponent.
  bool paramChanged(IParameter* parameter) override;
  /// Builds the speaker first when it waits (buildSpeaker): a record is
  /// never taken by a tree that is not there; then as ClientRootComponent.
  int32_t receive(void* context, const Korvalis::ZEL::PacketHeader* record) override;
  /// The entry of the same kind or text (EqBandKind): a model's "Bell"
  /// means a device's "Parametric".
  int32_t findEntryMeaning(IParameter* list, const String& text) const override;
  /// To the speaker's applyMeterPacket; counted.
  void onMeterPacket(const Korvalis::ZEL::MeterPacket& record) override;
  /// The meter packets taken so far.
  int64_t countMeterPackets() const { return meterPackets_; }
  /// As ClientRootComponent, then the speaker's meters (ballistics and
  /// models) unless their own request just stepped them; the components
  /// below with work of their own ask for it.
  void onIdle() override;
  /// The speaker's meters alone (its onIdle), as after a meter packet.
  void updateMeters();

 private:
  void makeSpeaker(const String& model);

  struct WaitingWork {
    const void* owner;  // compared only
    StateWork work;
  };

  SpeakerComponent* speaker_ = nullptr;  // lent: the first child
  String laterModel_;                    // the model of a speaker still to build
  bool buildLater_ = false;
  int64_t lastUserChange_ = 0;
  int32_t synchronizeCount_ = 0;
  int64_t meterPackets_ = 0;
  std::vector<WaitingWork> waiting_;
};
