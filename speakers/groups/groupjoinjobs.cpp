/*
 * Carries a joining speaker from its own settings over to the group's. What has to survive the
 * reset is read when the job is queued; the group's timer then drives the reset and, in a later
 * pass, the loading. Either pass may re-enter and change the job list, so no job is read after
 * calling into the member.
 */
#include "speakers/groups/groupjoinjobs.h"

#include <algorithm>
#include <limits>

#include "core/values/variant.h"
#include "remote/components/universalcomponent.h"
#include "speakers/components/speakersettingssnapshot.h"
#include "speakers/groups/groupbandmapping.h"
#include "speakers/groups/groupsettingscomponent.h"

namespace {

String textOf(IParameter* parameter) {
  String text;
  if (parameter) parameter->toString(text);
  return text;
}

}  // namespace

void GroupJoinJobs::start(SpeakerComponent& member) {
  JoinJob job;
  job.member.assign(&member);
  job.ownEq = makeObject<Attributes>();
  if (UniversalComponent* eq = member.getInputEq()) saveComponentSettings(*eq, *job.ownEq);
  job.savedNickname = textOf(member.getDeviceParams().nickname);
  jobs_.push_back(std::move(job));
}

void GroupJoinJobs::cancelLast(const SpeakerComponent* speaker) {
  for (size_t i = jobs_.size(); i-- > 0;)
    if (jobs_[i].member == speaker) {
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

int64_t GroupJoinJobs::nextStepDue() const {
  int64_t due = std::numeric_limits<int64_t>::max();
  // The extra 1 matches the strict comparison in runDue: after a step at 5000, a job is still
  // skipped at 5000 + kJoinStepMs and runs one tick later.
  for (const JoinJob& job : jobs_) due = std::min(due, job.lastStep + GroupSettingsComponent::kJoinStepMs + 1);
  return due;
}

void GroupJoinJobs::runDue(int64_t now) {
  for (size_t i = jobs_.size(); i-- > 0;) {
    if (i >= jobs_.size()) continue;  // a step made the list shorter
    if (now <= jobs_[i].lastStep + GroupSettingsComponent::kJoinStepMs) continue;
    // The step runs on copies: what the member does in between may cancel
    // jobs, this one included.
    ObjectReference<SpeakerComponent> member = jobs_[i].member;
    if (jobs_[i].step == 0) {
      // Recorded before the reset, since index i may no longer mean this job afterwards.
      jobs_[i].lastStep = now;
      jobs_[i].step = 1;
      IParameter* reset = member->findParameterByTag(SpeakerComponent::kFactoryResetTag);
      const bool had = reset && reset->hasFlag(ParamFlags::kSignalAlways);
      // Makes the reset go out even if the parameter already holds that value; a flag that was
      // already set stays set.
      if (reset && !had) reset->setFlag(ParamFlags::kSignalAlways, true);
      member->factoryReset();
      if (reset && !had) reset->setFlag(ParamFlags::kSignalAlways, false);
      continue;
    }
    // The group's settings as they are now: a change made since the join
    // began (the reset took it from the member) is among them.
    auto snapshot = makeObject<Attributes>();
    saveComponentSettings(group_, *snapshot);
    ObjectReference<Attributes> ownEq = jobs_[i].ownEq;
    const String nickname = jobs_[i].savedNickname;
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    bands_.adaptBandsTo(*member, *snapshot, *ownEq);
    loadComponentSettings(*member, *snapshot);
    // An empty saved nickname leaves whatever the member holds after loading.
    if (!nickname.isEmpty())
      if (IParameter* p = member->getDeviceParams().nickname) p->setValue(Variant(nickname), true);
    group_.refreshBandMarks();
  }
}
