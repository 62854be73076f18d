#include "rooms/model/speakerposition.h"

#include "core/object/objectvalue.h"
#include "core/storage/storage.h"
#include "params/parameters/iparameter.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/components/speakersettingssnapshot.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS(SpeakerPosition, Object, "SpeakerPosition");

SpeakerPosition::SpeakerPosition() : stored_(makeObject<Attributes>()) {}

SpeakerPosition::SpeakerPosition(const SpeakerPosition& other)
    : Object(other),
      speakerID_(other.speakerID_),
      locationX_(other.locationX_),
      locationY_(other.locationY_),
      speaker_(other.speaker_),
      stored_(makeObject<Attributes>(*other.stored_)) {}

SpeakerPosition::~SpeakerPosition() {
  // The speaker may outlive the position: what the position left waiting
  // for the speaker's state goes with it.
  if (SpeakerRootComponent* root = speaker_ ? speaker_->getSpeakerRoot() : nullptr) root->cancelStateWork(this);
}

SpeakerComponent* SpeakerPosition::getSpeakerComponent() const {
  return speaker_ ? speaker_->getSpeakerComponent() : nullptr;
}

SpeakerComponent* SpeakerPosition::getSpeakerState() const {
  SpeakerRootComponent* root = speaker_ ? speaker_->getSpeakerRoot() : nullptr;
  return root && root->holdsDeviceState() ? root->getSpeaker() : nullptr;
}

void SpeakerPosition::setSpeaker(SpeakerNetworkItem* item, bool apply) {
  if (speaker_ && speaker_.get() != item)
    if (SpeakerRootComponent* root = speaker_->getSpeakerRoot()) root->cancelStateWork(this);
  if (!item) {
    // The leaving speaker's current state is what the venue keeps; a tree
    // that never held the device's state has only the model's values, and
    // the stored settings stay.
    if (SpeakerComponent* leaving = getSpeakerState()) {
      // A fresh list: the old one may still be held by a saved document.
      stored_ = makeObject<Attributes>();
      saveComponentSettings(*leaving, *stored_);
    }
  }
  speaker_.assign(item);
  if (!item) return;
  speakerID_ = item->getSpeakerId();
  SpeakerComponent* speaker = item->getSpeakerComponent();
  if (!apply || !speaker) return;
  // A position that never saw its speaker has nothing to give it. The stored
  // values mean the device's own list entries and ranges: they wait for the
  // device's state. The snapshot is shared, so a later change of the stored
  // settings (which copies first) leaves the waiting one alone.
  if (!stored_->isEmpty()) {
    ObjectReference<SpeakerComponent> target(speaker);
    ObjectReference<Attributes> settings = stored_;
    SpeakerRootComponent::runWhenStateApplied(*speaker, this,
                                              [target, settings] { loadComponentSettings(*target, *settings); });
  }
  if (IParameter* solo = speaker->findParameter(CString("solo"))) solo->enable(true);
}

bool SpeakerPosition::save(Storage& storage) const {
  Attributes& a = storage.getAttributes();
  a.setString("speakerID", speakerID_);
  a.setInt("locationX", locationX_);
  a.setInt("locationY", locationY_);
  ObjectReference<Attributes> settings;
  if (SpeakerComponent* live = getSpeakerState()) {
    settings = makeObject<Attributes>();
    saveComponentSettings(*live, *settings);
  } else {
    // Absent, or its state not here yet: the stored list itself, shared:
    // the position never changes a list it shares (see getStoredSettings),
    // so the document keeps what it saved.
    settings = stored_;
  }
  Variant value;
  value.setObject(objectInterfaceOf(settings.get()));
  return a.setAttribute(CString("speaker"), value, IAttributeList::kShare);
}

bool SpeakerPosition::load(const Storage& storage) {
  Attributes& a = storage.getAttributes();
  speakerID_ = a.getString("speakerID");
  locationX_ = static_cast<int32_t>(a.getInt64("locationX"));
  locationY_ = static_cast<int32_t>(a.getInt64("locationY"));
  // Shared with the document rather than copied (a venue holds a few
  // hundred values per speaker); the position copies before it changes it.
  if (Attributes* settings = a.getAttributes(CString("speaker"))) {
    if (settings->getClassInfo() == &Attributes::kClassInfo)
      stored_ = ObjectReference<Attributes>(settings);
    else
      stored_ = makeObject<Attributes>(*settings);  // a list of another kind is saved as a plain one
  }
  return true;
}

Attributes& SpeakerPosition::getStoredSettings() {
  if (stored_->getRetainCount() > 1) stored_ = makeObject<Attributes>(*stored_);
  return *stored_;
}
