#pragma once
// The application's "Debug" commands, for development builds: a child
// component of the application named "DebugMenu". Its rows are not
// announced to the command table; the Debug menu that offers them is shown
// only by builds without NDEBUG (see Application::createMenuBar).

#include "appshell/commands/commandrow.h"
#include "params/components/component.h"

class DebugMenuComponent : public Component {
  DECLARE_CLASS(DebugMenuComponent, Component)
 public:
  DebugMenuComponent();
  DebugMenuComponent(const DebugMenuComponent& other) = default;

  /// True for "Debug" (exact), else as Component.
  bool checkCommandCategory(const CString& category) const override;
  /// The rows below; a row without handler, or none matching, goes on to
  /// Component::interpretCommand.
  bool interpretCommand(const CommandMsg& command) override;

  /// Ends the process at once with exit code 0, without any clean-up (the
  /// settings are not saved). With the check-only flag: only true.
  bool onStopDebugging(const CommandMsg& command);
  /// Asks every settings store with auto-save to save now. With the
  /// check-only flag: only true.
  bool onSaveSettings(const CommandMsg& command);

  /// "Stop Debugging" (flags 1), "Crash" (1), "Debug Draw Unbuffered",
  /// "Debug Paint", "Debug Invalidate", "Memory Check", "Force GC", "Dump
  /// Script Context", "Dump Memory Pool", "Dump Memory Files", "Save
  /// Settings"; all of category "Debug". Only "Stop Debugging" and "Save
  /// Settings" have handlers.
  static const CommandRow<DebugMenuComponent> kCommands[];
};
