// The start of the targets that read what the rooms keep (rooms, venues):
// the libraries in the order of the program entry and the shipped component
// model (a room's group settings are built from it).
#pragma once

#include "appshell/appshelllibrary.h"
#include "dsp/dsplibrary.h"
#include "fuzz/support/applicationlibraries.h"
#include "platform/gui/guilibrary.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"
#include "rooms/roomslibrary.h"
#include "speakers/speakerslibrary.h"

/// False when the component model did not load.
inline bool startRoomLibraries() {
  startApplicationLibraries();
  GuiLibrary::registerLibrary();
  AppShellLibrary::registerLibrary();
  RemoteLibrary::registerLibrary();
  DspLibrary::registerLibrary();
  SpeakersLibrary::registerLibrary();
  RoomsLibrary::registerLibrary();
  ResourcesLibrary::registerLibrary();
  return RemoteLibrary::loadComponentModel();
}
