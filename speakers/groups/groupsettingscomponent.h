#pragma once

#include <cstdint>
#include <vector>

#include "appshell/timers/idletimer.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/groups/groupbandmapping.h"
#include "speakers/groups/groupjoinjobs.h"

class GroupSettingsRoom;

/// The shared settings of a room's speakers: a Dovrin speaker component
/// without a device (tree of template "GroupSettings": the speaker list and
/// one input channel with its blocks). Every change of one of its values is
/// copied at once, by parameter path, to the live speakers of its room; a
/// speaker that joins the room, once the user agreed, is factory-reset and
/// then given a snapshot of the group's settings as they are then (two
/// steps at least 600 ms apart), so a change made meanwhile reaches it. The group is the root of its tree's idle work:
/// a block with work pending (the EQ's held settings, a curve change) asks for it (requestIdle) and the group runs it.
/// An idle timer is armed only for the earliest of that work and the next join step, at least kApplyIntervalMs ahead,
/// and stops when nothing is left: an unchanged group never wakes the program. The group keeps its nickname equal to
/// the room's title and takes the contour names and the high-pass frequency of its first member.
///
/// The bands of its EQ reach a member by meaning: a band type goes as the
/// member's entry of the same kind (EqBandKind: a "Bell" is a QV's
/// "Parametric"), the band's other values as plain values, and a value of a
/// band whose type on the member differs brings the type and the whole band
/// along. A band whose type
/// the member's list lacks is not sent to that member at all, neither on a
/// change nor when the member joins (it keeps its own band), and the text
/// parameter kEqNotApplied names those bands and members for the group's
/// view. A member whose tree does not hold its device's state yet holds the
/// model's lists and values, which say nothing of the device's: a band
/// edited then waits for that state (SpeakerRootComponent::whenStateApplied)
/// and reaches the member whole, by the same rule, once it is there.
///
/// Owns its tree (as a speaker component), its band mapping (GroupBandMapping,
/// with the bands waiting for a member's state), its join jobs
/// (GroupJoinJobs) and the timer. The room is lent: set by the room that owns the group,
/// cleared with setRoom(null). GUI thread only.
class GroupSettingsComponent : public DovrinSpeakerComponent {
  DECLARE_CLASS(GroupSettingsComponent, DovrinSpeakerComponent)
 public:
  static constexpr const char* kName = "GroupSettings";
  static constexpr int64_t kApplyIntervalMs = 30;
  static constexpr int64_t kJoinStepMs = 600;
  /// The group's own text parameter (read only, never stored or pushed)
  /// that says which EQ bands do not reach which members.
  static constexpr const char* kEqNotApplied = "eqNotApplied";
  /// The group's EQ, below the group and below every member.
  static constexpr const char* kEqPath = "line/ch1/eq";

  /// Tags of the "DovrinSpeaker" parameter list used here.
  enum Tags : int32_t {
    kContourTag = 12,
    kRemoteLayerOnTag = 13,
    kModelTag = 19,
    kNicknameTag = 20,
    kRemotePeqOnTag = 31,
    kRemoteCompOnTag = 34,
    kRemoteHpfOnTag = 35,
    kRemoteLpfOnTag = 36,
    kControlIdTag = 43,
  };

  /// The tree of "GroupSettings"; no timer armed.
  GroupSettingsComponent();
  /// A copy of the speaker component and the room link; the copy's timer
  /// never runs (it takes no idle requests) and it has no jobs, so it
  /// pushes nothing on its own.
  GroupSettingsComponent(const GroupSettingsComponent& other);
  /// Stops observing, drops the jobs and idle requests, stops the timer.
  ~GroupSettingsComponent() override;

  /// The apply timer (IIdleTask, not counted), then as the speaker.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(DovrinSpeakerComponent)

  /// Binds the group to room (lent; null unbinds): the nickname takes the
  /// room's title, and the group hears "roomConfigured".
  void setRoom(GroupSettingsRoom* room);
  GroupSettingsRoom* getRoom() const { return room_; }

  /// A live speaker joins the room: the group adopts from it, enables its
  /// "solo" and, when the user agrees to have it reset to the group's
  /// settings, queues its join job once the speaker's tree holds its
  /// device's state (SpeakerRootComponent::whenStateApplied; the waiting
  /// join holds the group). False when the user declined (the speaker
  /// keeps its settings) or speaker is null.
  bool addMember(SpeakerComponent* speaker);
  /// Drops the last pending job of speaker, and its join and bands still
  /// waiting for the speaker's state (it left the room).
  void cancelPendingJob(SpeakerComponent* speaker);
  /// Jobs waiting for their next step.
  int32_t countPendingJobs() const { return joins_.count(); }

  /// Copies parameter's value (a parameter of the group's tree) with
  /// update to the parameter of the same path in every live speaker of the
  /// room. A parameter of an EQ band goes by the band rule above: a member
  /// whose type list lacks the band's kind gets nothing of the band, one
  /// whose band is of another kind gets the type and then the whole band,
  /// one whose device's state is not in its tree yet gets the band then.
  /// Nothing without a room or for a parameter outside the group.
  void pushToMembers(IParameter* parameter);
  /// Takes the contour names and the high-pass frequency of member.
  void adoptFromMember(SpeakerComponent* member);
  /// One pass of the apply timer: the speaker's periodic update, the idle
  /// work of the blocks that asked for it and are due, then every job whose
  /// last step is more than kJoinStepMs ago takes its next step; then the
  /// timer is armed for what is left, or stops.
  void onTimer();
  /// Whether band (0 for "eqtype1" ... 7) of the group's EQ reaches member:
  /// the member's band type list has an entry of the kind of the group
  /// band's type. False for a null member and when either lacks the band.
  bool isBandApplied(int32_t band, SpeakerComponent* member) const;
  /// What kEqNotApplied shows for the room's live members now: for every
  /// band that does not reach them all, "Band N (type): " and the names of
  /// those members (nickname, else model, else id) separated by ", ";
  /// bands separated by "; ". Empty when every band reaches every member
  /// (or there is no room).
  String describeBandsNotApplied() const;
  /// Sets kEqNotApplied to describeBandsNotApplied(), without update.
  void refreshBandMarks();
  /// Whether the apply timer is running.
  bool isTimerRunning() const { return timer_.isRegistered(); }
  /// When the armed timer fires next (system ticks); meaningless while it
  /// is not running.
  int64_t getTimerDue() const { return timer_.getDueTime(); }

  // --- SpeakerComponent ---
  /// Every storable setting of the group to its default, "factory_reset"
  /// (sent every time) and the nickname "New Group...", all pushed.
  void factoryReset() override;
  /// The first live member's answer; false without one.
  bool isSubWoofer() const override;
  /// A group is never inside a venue.
  bool isOutsideVenue() override;
  /// Asks whether to reset the group (and its speakers, when it has any).
  bool confirmFactoryReset() override;

  /// The speaker's initialisation, then "remotelayeron" on, every block
  /// parameter observed, the block switches applied.
  tresult initialize(IUnknown* context) override;
  /// Nickname to room title, block switches, then the push.
  bool paramChanged(IParameter* parameter) override;
  /// The pushes of block values, the room title, "roomConfigured"; a
  /// "changed" of the room (its speakers changed) refreshes kEqNotApplied.
  void notify(ISubject* subject, IMessage& message) override;
  /// "isHavix" from the members; others as the Dovrin speaker.
  bool getProperty(Variant& value, const CString& name) override;
  /// Keeps component's request (retained) for the first timer pass from at
  /// (a component already waiting keeps the sooner time) and arms the timer
  /// for it. True; in a copy as the base (nothing is kept).
  bool queueIdle(UniversalComponent* component, int64_t at) override;

  /// The question texts of confirmFactoryReset and addMember.
  static constexpr const char* kResetGroupAndSpeakers =
      "This will reset the group and all speakers in the group to default settings.";
  static constexpr const char* kResetGroup = "This will reset the group to its default settings.";
  static constexpr const char* kAreYouSure = "\nAre you sure you want to do this?";
  static constexpr const char* kJoinQuestion =
      "The speaker joining the group will be reset and then given the group's settings. "
      "Its output settings (crossovers, output EQs, limiters and amplifier levels), its channel links "
      "and its speaker link will be lost.";

 private:
  class Timer final : public IdleTimer {
   public:
    explicit Timer(GroupSettingsComponent& owner) : owner_(owner) {}
    // Not counted: it lives in the component.
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override { owner_.onTimer(); }

   private:
    GroupSettingsComponent& owner_;
  };

  /// Arms the timer for the earliest idle request or join step (at least
  /// kApplyIntervalMs from now), or stops it when there is none.
  void schedule();
  /// Runs the idle requests due at now, those asking again meanwhile wait
  /// for the next pass.
  void runDueIdle(int64_t now);
  /// Queues member's join job (reset, then the group's settings adapted to
  /// member's own EQ, and the member's nickname).
  void startJoin(SpeakerComponent& member);
  void observeDescendants(Component& component);
  void stopObservingDescendants(Component& component);
  void unbindRoom();
  void mirrorBlockSwitch(IParameter* parameter);
  /// parameter's path below the group ("line/ch1/eq/eqgain3"); false for a
  /// parameter whose controller is not in the group's tree.
  bool relativePath(IParameter* parameter, CString& out) const;
  /// Parameters whose values belong to the one speaker: never pushed.
  static bool isPerSpeaker(IParameter* parameter);

  /// The members' parameters the last pushed parameter was found at.
  struct PushTargets {
    IParameter* source = nullptr;  // compared only, never called
    CString path;
    std::vector<ObjectReference<SpeakerComponent>> members;
    std::vector<ObjectReference<IParameter>> targets;
    /// For a band parameter: each member's type parameter of that band.
    CString typePath;
    std::vector<ObjectReference<IParameter>> types;
  };

  GroupSettingsRoom* room_ = nullptr;
  PushTargets pushTargets_;
  bool pushing_ = false;
  IParameter* roomTitleParam_ = nullptr;  // lent: the room's, observed
  ISubject* roomSubject_ = nullptr;       // lent: observed
  /// The band rule, with the bands held for members, and the join jobs;
  /// both are lent this group.
  GroupBandMapping bands_{*this, pushing_};
  GroupJoinJobs joins_{*this, bands_};
  std::vector<IdleRequest> idleQueue_;  // in the order they asked
  bool takesIdle_ = true;               // false in a copy
  Timer timer_{*this};
};
