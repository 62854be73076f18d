/*
 * Builds one speaker's component tree, either in the constructor or when buildSpeaker or the first
 * received record asks for it, and routes the device's traffic into it. Work that depends on
 * device state goes through whenStateApplied: it queues in waiting_ until applySyncData has
 * counted a first message and drained the queue, and runs directly from then on. User edits pass
 * through paramChanged, which stamps them and tells the process-wide listener. Meter packets go
 * straight to the speaker, and onIdle steps its meters when nothing else did.
 */
#include "speakers/components/speakerrootcomponent.h"

#include "platform/system/kernel/systemclock.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/eq/eqbandkind.h"

DEFINE_CLASS(SpeakerRootComponent, ClientRootComponent, "SpeakerRootComponent");

namespace {

void (*gUserChangeListener)() = nullptr;

}  // namespace

void SpeakerRootComponent::setUserChangeListener(void (*listener)()) { gUserChangeListener = listener; }

SpeakerRootComponent::SpeakerRootComponent(const String& model) : ClientRootComponent(String()) { makeSpeaker(model); }

SpeakerRootComponent::SpeakerRootComponent(const String& model, Korvalis::ZEL::INetworkManager* network,
                                           Korvalis::ZEL::IFileTransferManager* files, Build build)
    : ClientRootComponent(String(), network, files) {
  if (build == Build::kNow) {
    makeSpeaker(model);
    return;
  }
  // What "Subscribe" says is known before the tree is.
  setClientOptions(CString(kClientOptions));
  laterModel_ = model;
  buildLater_ = true;
}

void SpeakerRootComponent::buildSpeaker() {
  if (!buildLater_) return;
  // Cleared before the tree is made, so a call that comes back in during makeSpeaker or initialize
  // returns at once and adds no second speaker.
  buildLater_ = false;
  makeSpeaker(laterModel_);
  (void)initialize(nullptr);
}

int32_t SpeakerRootComponent::receive(void* context, const Korvalis::ZEL::PacketHeader* record) {
  buildSpeaker();
  return ClientRootComponent::receive(context, record);
}

SpeakerRootComponent::SpeakerRootComponent(const SpeakerRootComponent& other)
    : ClientRootComponent(other), lastUserChange_(other.lastUserChange_) {
  // The other root's speaker pointer leads into the other tree, so the copy looks up its own first
  // child. Its sync count starts at 0 and its queue empty: work given to the copy waits for the
  // copy's own first message.
  ObjectNode* first = countChildren() > 0 ? getChild(0) : nullptr;
  speaker_ = first && first->canCast(&SpeakerComponent::kClassInfo) ? static_cast<SpeakerComponent*>(first) : nullptr;
  setDeviceRoot(speaker_);
}

void SpeakerRootComponent::makeSpeaker(const String& model) {
  ObjectReference<SpeakerComponent> speaker;
  // The first match wins and position matters only here: "QV-K6" has "QV" at 0 and becomes a QV
  // speaker, while "XK6" has "K6" at 1 and falls to the next test.
  if (model.find(String("QV")) == 0)
    speaker = makeObject<QVSpeakerComponent>();
  else if (model.find(String("K6")) >= 0)
    speaker = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  else
    speaker = makeObject<DovrinSpeakerComponent>(String("DovrinK7Speaker"));
  setClientOptions(CString(kClientOptions));
  // This pointer only borrows. If addChild refuses, the local reference still owns the component
  // and releases it on return, hence the reset to null below.
  speaker_ = speaker.get();
  if (addChild(speaker.get()))
    (void)speaker.detach();  // the tree holds it now
  else
    speaker_ = nullptr;
  // The device's tree is the speaker's: its urls and value paths start at
  // the speaker component.
  setDeviceRoot(speaker_);
}

int32_t SpeakerRootComponent::findEntryMeaning(IParameter* list, const String& text) const {
  return EqBandKind::findEntry(list, text);
}

bool SpeakerRootComponent::paramChanged(IParameter* parameter) {
  if (parameter && parameter->hasFlag(ParamFlags::kPublic) && parameter->hasFlag(ParamFlags::kStorable) &&
      !isSynchronizing()) {
    // Stamped before the listener runs, so a listener reading getLastUserChange gets this change.
    lastUserChange_ = SystemClock::now();
    if (gUserChangeListener) gUserChangeListener();
  }
  return ClientRootComponent::paramChanged(parameter);
}

void SpeakerRootComponent::onMeterPacket(const Korvalis::ZEL::MeterPacket& record) {
  ++meterPackets_;
  if (speaker_) speaker_->applyMeterPacket(record);
}

void SpeakerRootComponent::applySyncData(MessageAttributes* message) {
  ClientRootComponent::applySyncData(message);
  // A null message is not counted. The count reaches 1 before the queue runs, so work that calls
  // whenStateApplied from inside the loop is executed on the spot instead of being appended.
  if (!message || ++synchronizeCount_ > 1) return;
  // One at a time from the front: work may cancel or add work, and may let
  // go of what holds this root.
  ObjectReference<SpeakerRootComponent> keep(this);
  while (!waiting_.empty()) {
    // Taking the work out and erasing its entry first leaves no iterator into waiting_ in use
    // during the call. With A and B waiting, A can cancel B and B never runs.
    StateWork work = std::move(waiting_.front().work);
    waiting_.erase(waiting_.begin());
    if (work) work();
  }
}

void SpeakerRootComponent::whenStateApplied(const void* owner, StateWork work) {
  if (!work) return;
  if (holdsDeviceState()) {
    work();
    return;
  }
  // Replacing keeps the place in the queue: A, B, then A again runs the new A before B. Work
  // without an owner is never replaced.
  if (owner)
    for (WaitingWork& w : waiting_)
      if (w.owner == owner) {
        w.work = std::move(work);
        return;
      }
  waiting_.push_back({owner, std::move(work)});
}

void SpeakerRootComponent::cancelStateWork(const void* owner) {
  // Entries without an owner store null, so without this test a null owner would drop all of them
  // together.
  if (!owner) return;
  std::erase_if(waiting_, [owner](const WaitingWork& w) { return w.owner == owner; });
}

bool SpeakerRootComponent::isStateWorkWaiting(const void* owner) const {
  for (const WaitingWork& w : waiting_)
    if (owner && w.owner == owner) return true;
  return false;
}

SpeakerRootComponent* SpeakerRootComponent::above(const ObjectNode* node) {
  // The walk starts at node itself, so a speaker root passed in is its own answer.
  for (; node; node = node->getParentNode())
    if (node->canCast(&SpeakerRootComponent::kClassInfo))
      return static_cast<SpeakerRootComponent*>(const_cast<ObjectNode*>(node));
  return nullptr;
}

void SpeakerRootComponent::runWhenStateApplied(const ObjectNode& node, const void* owner, StateWork work) {
  if (SpeakerRootComponent* root = above(&node))
    root->whenStateApplied(owner, std::move(work));
  else if (work)
    work();
}

void SpeakerRootComponent::onIdle() {
  // The meters' own request may have run their step just now (they ask for
  // it while they move); a second one in the same pass has nothing to do.
  const int64_t steps = speaker_ ? speaker_->countMeterSteps() : 0;
  ClientRootComponent::onIdle();
  // If the count went from 7 to 8 during the base call, the meters have had their step; if it is
  // still 7, they get it here.
  if (speaker_ && speaker_->countMeterSteps() == steps) updateMeters();
}

void SpeakerRootComponent::updateMeters() {
  if (speaker_) speaker_->onIdle();
}
