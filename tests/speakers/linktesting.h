#pragma once
// Speakers made for the command, snapshot and link tests: a standalone
// speaker component of a family, its identity and link id, and the pump
// that delivers the changes speakers and links observe.

#include <string>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "remote/components/universalcomponent.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/linking/speakerlinkmanager.h"
#include "tests/speakers/speakertesting.h"

/// A speaker of class T, initialized, with "id" = id and "model" = model.
template <class T>
ObjectReference<T> makeLinkSpeaker(const char* id, const char* model = "KR7") {
  auto speaker = makeObject<T>();
  (void)speaker->initialize(nullptr);
  if (IParameter* p = speaker->findParameter(CString("id"))) p->fromString(String(id), false);
  if (IParameter* p = speaker->findParameter(CString("model"))) p->fromString(String(model), false);
  return speaker;
}

/// The parameter at a path below component (lent), or null.
inline IParameter* paramAt(UniversalComponent& component, const char* path) {
  return component.findParameterByPath(CString(path));
}

inline double numberAt(UniversalComponent& component, const char* path) {
  Variant v;
  if (IParameter* p = paramAt(component, path)) p->getValue(v);
  return v.asDouble();
}

inline void setNumberAt(UniversalComponent& component, const char* path, double value, bool update = true) {
  if (IParameter* p = paramAt(component, path)) p->setValue(Variant(value), update);
}

/// Sets "ctrl_id" as a device value would (no update) and lets the speaker
/// hear it.
inline void setControlIdFromDevice(SpeakerComponent& speaker, const char* id) {
  if (IParameter* p = speaker.findParameter(CString("ctrl_id"))) p->fromString(String(id), false);
  pumpSignals();
}

/// Ends every link the process-wide manager keeps, so a test leaves none
/// behind (handlers hold their members).
inline void clearLinks() {
  pumpSignals();
  SpeakerLinkManager* links = SpeakerLinkManager::instance();
  links->setPendingSlave(nullptr);
  while (links->countHandlers() > 0) (void)links->removeHandler(links->getHandler(0));
}

/// Destroys the process-wide link manager when there is one, so the
/// process is as before the program's start made it; the next instance()
/// makes a new one.
inline void dropLinkManager() {
  pumpSignals();
  if (SpeakerLinkManager* links = SpeakerLinkManager::peekInstance())
    if (RuntimeEnvironment::instance().removeChild(links)) links->release();
}
