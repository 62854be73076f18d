/*
 * Runs the application from start-up to shutdown and lets developers launch simulated speakers.
 * One command table feeds the static command list, the launch menu and command dispatch, and its
 * rows share a single handler that reads the model from the command's name. Start-up goes through
 * the base class, the theme, the plug-ins and finally speaker discovery, and a failure in either
 * of the first two ends it early. Suspend and resume messages control the network manager
 * directly.
 */
#include "speakers/app/speakerapp.h"

#include <string>
#include <vector>

#include "appshell/applicationthemeloader.h"
#include "appshell/commands/staticcommandlist.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"
#include "platform/gui/ialert.h"
#include "platform/gui/services/windowmanager.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/iexecutableloader.h"
#include "platform/system/kernel/isystem.h"
#include "platform/system/kernel/logger.h"
#include "platform/zelnet/zelnet.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS(SpeakerApp, Application, "SpeakerApp");

namespace {

const TranslatedString kThemeFailed(nullptr, "Failed to load Application Theme!");
const TranslatedString kLaunchFailed("Application", "The simulator %(1) could not be started from %(2).");
constexpr const char* kLaunchPrefix = "Launch ";

void report(const String& text) {
  Logger::instance().reportEvent({0, std::u16string(text.data(), static_cast<size_t>(text.length()))});
}

}  // namespace

// The compiler joins the adjacent literals, so the date is the day this source file was last
// compiled, not the day the program was linked.
const char* const SpeakerApp::kNameAndVersion = "Dovrin Control 1.5.0.58513 Linux x86-64 (Built on " __DATE__ ")";

// The row with a null category ends the table, and extendMenu relies on it to stop. A further
// model needs only a row whose name starts with "Launch ", since onLaunch takes the model from
// there.
const CommandRow<SpeakerApp> SpeakerApp::kCommands[] = {
    // The Debug menu's: a release build has no simulator to launch.
    {"Application", "Launch QV410", &SpeakerApp::onLaunch, 0, StaticCommandList::kDevelopment, nullptr},
    {"Application", "Launch QV470", &SpeakerApp::onLaunch, 0, StaticCommandList::kDevelopment, nullptr},
    {"Application", "Launch QV490", &SpeakerApp::onLaunch, 0, StaticCommandList::kDevelopment, nullptr},
    {"Application", "Launch QV460S", &SpeakerApp::onLaunch, 0, StaticCommandList::kDevelopment, nullptr},
    {"Application", "Launch KR7", &SpeakerApp::onLaunch, 0, StaticCommandList::kDevelopment, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

void SpeakerApp::registerCommands() { StaticCommandList::addRows(kCommands); }

SpeakerApp::SpeakerApp()
    : Application(CString("speakerapp"), String("Korvalis"), String("Dovrin Control"), String(kVersion)) {
  if (IParameter* name = getParams().addString(kNameAndVersionParam, 0))
    name->setValue(Variant(String(kNameAndVersion)), false);
}

SpeakerApp::SpeakerApp(const SpeakerApp& other) = default;

bool SpeakerApp::startup() {
  if (!Application::startup()) return false;
  // The theme comes before the window manager is told the application is ready, so a failed load
  // returns with no plug-ins scanned and no discovery running.
  Url theme;
  if (!loadApplicationTheme(theme)) {
    if (ObjectReference<IAlert> alert = createAlert()) {
      alert->setMessage(kThemeFailed.getText().data(), AlertKind::kError);
      (void)alert->run();
    }
    return false;
  }
  WindowManager::instance().setApplicationReady(true);
  (void)scanPlugIns(Url());
  SpeakerNetworkManager::instance()->startDiscovery();
  return true;
}

bool SpeakerApp::shutdown() {
  // Peeking avoids relying on a manager being there: with a null result there is no discovery to
  // stop. It stops before the base class shuts down.
  if (SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance()) manager->stopDiscovery();
  return Application::shutdown();
}

bool SpeakerApp::interpretCommand(const CommandMsg& command) {
  if (dispatchCommandRows(*this, kCommands, command)) return true;
  return Application::interpretCommand(command);
}

void SpeakerApp::extendMenu(IMenu* menu, const char* placeholder) {
  // Menus are extended for the launch placeholder only; any other placeholder leaves the menu
  // unchanged.
  if (!menu || !placeholder || std::string(placeholder) != kLaunchPlaceholder) return;
  for (const CommandRow<SpeakerApp>* row = kCommands; row->category; ++row) {
    const std::string name = row->name;
    menu->addCommandItem(std::u16string(name.begin(), name.end()), row->category, row->name);
  }
}

bool SpeakerApp::onLaunch(const CommandMsg& command) {
  // A check-only command asks whether the command is available, so it is answered before anything
  // can start.
  if (command.checkOnly) return true;
  const char* name = command.name.str();
  const size_t prefix = std::char_traits<char>::length(kLaunchPrefix);
  // rfind with position 0 matches only at the start of the name. "Launch QV410" passes, and
  // skipping the 7 characters of the prefix leaves "QV410" as the model.
  if (std::string(name).rfind(kLaunchPrefix, 0) != 0) return true;
  (void)launchSimulator(name + prefix);
  return true;
}

bool SpeakerApp::launchSimulator(const char* model) {
  FileLocation folder;
  std::string path;
  if (GetSystem()->getLocation(SystemFolder::kSupport, folder) && folder.toPosixPath(path)) {
    // Adds a separator only when the folder lacks one, so "/a" and "/a/" both give "/a/plindor".
    if (!path.empty() && path.back() != '/') path += '/';
    path += kSimulator;
  }
  // If the support folder can't be had, path stays empty and control falls through to the same
  // failure report as a program that did not start.
  if (!path.empty() && GetExecutableLoader()->startProgram(path, {model})) return true;
  // The order matters: the model fills %(1) and the path fills %(2) in kLaunchFailed.
  Variant arguments[2] = {Variant(model), Variant(String(path.c_str(), TextEncoding::UTF8))};
  String message;
  message.appendFormat(kLaunchFailed.getText(), arguments, 2);
  report(message);
  if (ObjectReference<IAlert> alert = createAlert()) {
    alert->setMessage(message.data(), AlertKind::kError);
    (void)alert->run();
  }
  return false;
}

void SpeakerApp::notify(ISubject* subject, IMessage& message) {
  if (messageHasId(message, "appResumed")) {
    ZELGetNetworkManager()->resume(1);
    return;
  }
  // Both messages get the same treatment: speakers are deselected first, then the network is
  // pumped once and suspended. Pumping after the suspend would come too late for work the
  // deselection queued. Like "appResumed", they return without reaching the base class.
  if (messageHasId(message, "appSuspended") || messageHasId(message, "appInactive")) {
    if (SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance())
      for (int32_t i = 0; i < manager->countSpeakerItems(); ++i)
        if (SpeakerNetworkItem* item = manager->getSpeakerItem(i)) item->setSelected(false, false);
    ZELGetNetworkManager()->pump();
    ZELGetNetworkManager()->suspend(1000);
    return;
  }
  Application::notify(subject, message);
}
