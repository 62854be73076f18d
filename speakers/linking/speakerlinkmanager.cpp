#include "speakers/linking/speakerlinkmanager.h"

#include "params/components/runtimeenvironment.h"

DEFINE_CLASS_ABSTRACT(SpeakerLinkManager, Component, "SpeakerLinkManager");

namespace {

SpeakerLinkManager* gInstance = nullptr;  // lent: the runtime root holds it

}  // namespace

SpeakerLinkManager* SpeakerLinkManager::instance() {
  if (!gInstance) {
    auto manager = makeObject<SpeakerLinkManager>();
    gInstance = manager.get();
    (void)RuntimeEnvironment::instance().addChild(manager.get());
    (void)manager.detach();  // the root holds it (or, when it could not take it, nobody frees it)
  }
  return gInstance;
}

SpeakerLinkManager* SpeakerLinkManager::peekInstance() { return gInstance; }

SpeakerLinkManager::SpeakerLinkManager() : Component(String(kName), String()) {}

SpeakerLinkManager::~SpeakerLinkManager() {
  if (gInstance == this) gInstance = nullptr;
}

void SpeakerLinkManager::addLinkName(const CString& name) {
  for (const CString& known : linkNames_)
    if (known == name) return;
  linkNames_.push_back(name);
}

void SpeakerLinkManager::addSpeaker(SpeakerComponent*) {}

void SpeakerLinkManager::removeSpeaker(SpeakerComponent* speaker) {
  if (pendingSlave_ == speaker) pendingSlave_ = nullptr;
}
