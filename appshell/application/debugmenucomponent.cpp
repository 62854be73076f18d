/*
 * Handles the "Debug" command category with a static table of rows. A command goes first to
 * dispatchCommandRows and, if no row takes it, on to Component. Two rows have handlers here: one
 * ends the process, the other asks for a settings save.
 */
#include "appshell/application/debugmenucomponent.h"

#include <cstring>

#include "persistence/settings/settings.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS(DebugMenuComponent, Component, "DebugMenuComponent");

// The row of nulls ends the table, so new commands must go above it.
const CommandRow<DebugMenuComponent> DebugMenuComponent::kCommands[] = {
    {"Debug", "Stop Debugging", &DebugMenuComponent::onStopDebugging, 0, 1, nullptr},
    {"Debug", "Crash", nullptr, 0, 1, nullptr},
    {"Debug", "Debug Draw Unbuffered", nullptr, 0, 0, nullptr},
    {"Debug", "Debug Paint", nullptr, 0, 0, nullptr},
    {"Debug", "Debug Invalidate", nullptr, 0, 0, nullptr},
    {"Debug", "Memory Check", nullptr, 0, 0, nullptr},
    {"Debug", "Force GC", nullptr, 0, 0, nullptr},
    {"Debug", "Dump Script Context", nullptr, 0, 0, nullptr},
    {"Debug", "Dump Memory Pool", nullptr, 0, 0, nullptr},
    {"Debug", "Dump Memory Files", nullptr, 0, 0, nullptr},
    {"Debug", "Save Settings", &DebugMenuComponent::onSaveSettings, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

DebugMenuComponent::DebugMenuComponent() : Component(String(u"DebugMenu"), String()) {}

bool DebugMenuComponent::checkCommandCategory(const CString& category) const {
  return std::strcmp(category.str(), "Debug") == 0 || Component::checkCommandCategory(category);
}

bool DebugMenuComponent::interpretCommand(const CommandMsg& command) {
  if (dispatchCommandRows(*this, kCommands, command)) return true;
  return Component::interpretCommand(command);
}

bool DebugMenuComponent::onStopDebugging(const CommandMsg& command) {
  // The check-only test has to come first: a caller that merely asks whether the command is
  // available must not end the process.
  if (command.checkOnly) return true;
  DebugExitProcess(0);
}

bool DebugMenuComponent::onSaveSettings(const CommandMsg& command) {
  // Answering availability must not start a save either.
  if (command.checkOnly) return true;
  Settings::requestAutoSave();
  return true;
}
