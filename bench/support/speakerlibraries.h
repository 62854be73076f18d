#pragma once
// links: speakers
// What a benchmark needs before it mirrors a speaker, as the application has
// it when it finds one: the libraries in the order of the program entry, the
// speaker component classes and the shipped component model.

#include "params/components/componentfactoryregistry.h"
#include "remote/remotelibrary.h"
#include "speakers/speakerslibrary.h"

/// Registers once per process; false when the component model did not load
/// (speakers then get empty trees).
inline bool registerSpeakerLibraries() {
  static const bool loaded = [] {
    SpeakersLibrary::registerLibrary();
    (void)SpeakersLibrary::registerComponents(*ComponentFactoryRegistry::instance());
    return RemoteLibrary::loadComponentModel();
  }();
  return loaded;
}
