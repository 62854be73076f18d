#include "rooms/dragdrop/speakerdropplan.h"

SpeakerDropPlan SpeakerDropPlan::decide(const Facts& facts) {
  SpeakerDropPlan plan;
  if (!facts.hasTargetGroup || !facts.insideRoom || !facts.compatible) return plan;
  plan.accepted = true;
  if (facts.swapping) {
    // A swap ends the drop whether or not there is something to swap with.
    plan.stop = true;
    if (facts.hasDraggedPosition && facts.positionAtDropPoint) plan.placement = kSwap;
    return plan;
  }
  if (facts.isNetworkItem) {
    plan.removeAbsent = facts.positionAtDropPoint && facts.absentAtDropPoint;
    plan.newPosition = true;
    plan.placement = facts.roomHoldsSpeaker ? kReplace : kMove;
  } else {
    plan.placement = kMove;
  }
  return plan;
}
