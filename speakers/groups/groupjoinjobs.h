#pragma once

#include <cstdint>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "speakers/components/speakercomponent.h"

class GroupBandMapping;
class GroupSettingsComponent;

/// The work of joining speakers to a group, one job a member in two steps
/// at least GroupSettingsComponent::kJoinStepMs apart: the member's
/// factory reset, then a snapshot of the group's settings as they are then
/// (so a change made meanwhile reaches it), its bands adapted to the
/// member's (GroupBandMapping::adaptBandsTo), and the member's nickname
/// back.
///
/// Owns the jobs, each holding its member and the member's own EQ settings
/// counted. The group and its band mapping are lent: the group owns the
/// jobs and outlives them. A step answers nothing: a member that lacks a
/// parameter simply does not get it. GUI thread only.
class GroupJoinJobs {
 public:
  GroupJoinJobs(GroupSettingsComponent& group, const GroupBandMapping& bands) : group_(group), bands_(bands) {}
  GroupJoinJobs(const GroupJoinJobs&) = delete;
  GroupJoinJobs& operator=(const GroupJoinJobs&) = delete;

  /// Queues member's job, keeping its own EQ settings and nickname as they
  /// are now; its first step is due at once.
  void start(SpeakerComponent& member);
  /// Drops the last job of speaker (none: nothing).
  void cancelLast(const SpeakerComponent* speaker);
  /// Drops every job.
  void clear() { jobs_.clear(); }
  /// Jobs waiting for their next step.
  int32_t count() const { return static_cast<int32_t>(jobs_.size()); }
  /// When the earliest job's next step is due (system ticks); the largest
  /// value when there is none.
  int64_t nextStepDue() const;
  /// Every job whose last step is more than kJoinStepMs before now takes
  /// its next step; a finished job is dropped and the group's band marks
  /// refreshed.
  void runDue(int64_t now);

 private:
  struct JoinJob {
    ObjectReference<SpeakerComponent> member;
    /// The member's own EQ settings when it joined: what its bands that
    /// the group cannot reach get back after the reset.
    ObjectReference<Attributes> ownEq;
    int32_t step = 0;
    int64_t lastStep = 0;
    String savedNickname;
  };

  GroupSettingsComponent& group_;
  const GroupBandMapping& bands_;
  std::vector<JoinJob> jobs_;
};
