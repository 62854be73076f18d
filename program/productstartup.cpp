/*
 * Gives the start-up code three functions to call: one registers the libraries, one makes the
 * application and the process-wide objects, and one closes the windows after the run loop. The
 * order of calls inside createSpeakerApp matters, since some objects follow others made before
 * them.
 */
#include "program/productstartup.h"

#include <string>

#include "core/object/objectreference.h"
#include "params/components/componentfactoryregistry.h"
#include "platform/gui/services/helpmanager.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/kernel/isystem.h"
#include "program/displaystartup.h"
#include "remote/remotelibrary.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/roomslibrary.h"
#include "speakers/app/speakerapp.h"
#include "speakers/linking/speakerlinkmanager.h"
#include "speakers/network/speakernetworkmanager.h"
#include "speakers/speakerslibrary.h"

ProductSteps ProductStartup::steps() {
  ProductSteps steps;
  steps.registerLibraries = &ProductStartup::registerLibraries;
  steps.createApplication = &createSpeakerApp;
  steps.afterRunLoop = &DisplayStartup::closeWindows;
  return steps;
}

void ProductStartup::registerLibraries() {
  static bool done = false;
  if (done) return;
  // Set before the registration, so a call made while it is under way returns at once too.
  done = true;
  RoomsLibrary::registerLibrary();  // with the speaker, DSP and component-model libraries
}

void createSpeakerApp() {
  (void)ObjectReference<SpeakerApp>::adopt(new SpeakerApp);  // the runtime root keeps it
  (void)SpeakersLibrary::registerComponents(*ComponentFactoryRegistry::instance());
  (void)RemoteLibrary::loadComponentModel();  // reports its own failure
  // The instance() calls here drop their results; they are made for the object's creation at this
  // point of the start-up.
  SpeakerInspector::instance();
  GroupInspector::instance();
  SpeakerNetworkManager::instance();  // before the venues, which follow its speakers
  VenueManager::instance();
  SpeakerLinkManager::instance();
  // The help page is installed beside the program.
  FileLocation folder;
  std::string path;
  // Unless the folder is found and converts to a path, the help's contents stay as they were.
  if (GetSystem()->getLocation(SystemFolder::kSupport, folder) && folder.toPosixPath(path))
    HelpManager::instance().setContentsFile(path + "/" + ProductStartup::kHelpFile);
}
