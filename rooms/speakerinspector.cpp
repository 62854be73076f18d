#include "rooms/speakerinspector.h"

#include "params/components/runtimeenvironment.h"

DEFINE_CLASS_ABSTRACT(SpeakerInspector, Component, "SpeakerInspector");

namespace {

SpeakerInspector* gInstance = nullptr;  // lent: the runtime root holds it

}  // namespace

SpeakerInspector* SpeakerInspector::instance() {
  if (!gInstance) {
    auto made = makeObject<SpeakerInspector>();
    gInstance = made.get();
    // The root holds it from now on (a root that cannot take it leaves it
    // alive for the process rather than dangling).
    (void)RuntimeEnvironment::instance().addChild(made.get());
    (void)made.detach();
  }
  return gInstance;
}

SpeakerInspector* SpeakerInspector::peekInstance() { return gInstance; }

SpeakerInspector::SpeakerInspector() : Component(String(kName), String()) {
  (void)getParams().addParam("showSpeakerProps", kShowSpeakerProps);
}

SpeakerInspector::~SpeakerInspector() {
  if (gInstance == this) gInstance = nullptr;
}
