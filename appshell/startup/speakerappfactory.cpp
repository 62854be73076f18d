/*
 * Wraps a new application in an owning reference; adopt takes over the creation reference itself.
 */
#include "appshell/startup/speakerappfactory.h"

#include "appshell/application/application.h"

ObjectReference<Application> createSpeakerApp() {
  return ObjectReference<Application>::adopt(
      new Application(CString("speakerapp"), String("Korvalis"), String("Dovrin Control"), String("1.5.0.58513")));
}
