#pragma once

#include "appshell/application/application.h"
#include "appshell/commands/commandrow.h"

class Url;

/// The application object of Dovrin Control ("speakerapp", "Korvalis",
/// "Dovrin Control", "1.5.0.58513"): its start-up loads the theme, scans
/// the plug-ins and starts the speaker discovery, its shutdown stops it;
/// the debug menu "Plindor" launches simulated speakers; suspending the
/// application deselects every speaker.
///
/// A child of the runtime root, which owns it (see Application). GUI thread
/// only.
class SpeakerApp : public Application {
  DECLARE_CLASS(SpeakerApp, Application)
 public:
  static constexpr const char* kVersion = "1.5.0.58513";
  /// The parameter that holds the program's name and version, and its text.
  static constexpr const char* kNameAndVersionParam = "appNameAndVersion";
  static const char* const kNameAndVersion;
  /// The simulator program, started from the support folder ('Supp').
  static constexpr const char* kSimulator = "plindor";
  /// The menu placeholder of the launch commands.
  static constexpr const char* kLaunchPlaceholder = "Plindor";

  /// The application with its identity and "appNameAndVersion".
  SpeakerApp();
  SpeakerApp(const SpeakerApp& other);

  /// The launch commands ("Application"/"Launch QV410" ... "Launch KR7").
  static const CommandRow<SpeakerApp> kCommands[];
  static constexpr int kCommandCount = 5;
  /// Announces the launch commands to the static command list.
  static void registerCommands();

  /// Application::startup, the theme (an alert and false when it cannot be
  /// loaded), the window manager, the plug-ins, discovery. True.
  bool startup() override;
  /// Stops discovery, flushes the settings and the clipboard. True.
  bool shutdown() override;
  /// kCommands, then Application.
  bool interpretCommand(const CommandMsg& command) override;
  using Application::interpretCommand;
  /// The launch commands for the placeholder "Plindor".
  void extendMenu(IMenu* menu, const char* placeholder) override;
  /// "appResumed", "appSuspended", "appInactive".
  void notify(ISubject* subject, IMessage& message) override;

  /// Starts the simulator of the command's model (the command name after
  /// "Launch "). A failure is reported on the console and in an alert.
  /// With the check-only flag nothing starts. True.
  bool onLaunch(const CommandMsg& command);
  /// Starts the simulator with model as its only argument; false (reported
  /// on the console and in an alert) when it could not be started.
  static bool launchSimulator(const char* model);
};
