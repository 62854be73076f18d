#pragma once

#include <string>

#include "platform/gui/graphics/rect.h"

class NativeView;

/// The application's forms, made by name for the form windows: the main
/// window "MainWindow" lists the speakers on the network beside the active
/// room's canvas (MainWindowView); the rooms' "NetworkBrowser" panel the
/// speakers alone; "Inspector" the speaker chosen in the list
/// (InspectorForm); "AboutApplication" the program's name, version and
/// copyright (AboutView). The group inspector, firmware, Wi-Fi and option
/// page forms are made by their own classes (GroupInspectorForm,
/// FirmwareForm, WifiSetupForm, OptionPageForm).
class ProgramForms {
 public:
  static constexpr const char* kMainWindow = "MainWindow";
  static constexpr const char* kNetworkBrowser = "NetworkBrowser";
  static constexpr const char* kInspector = "Inspector";
  static constexpr const char* kAbout = "AboutApplication";

  /// Enters the makers with the form factory. Runs once.
  static void registerForms();

  /// New view trees (count 1 for the caller), or null when they cannot be
  /// made.
  static NativeView* makeMainWindow();
  static NativeView* makeSpeakerList();
  static NativeView* makeInspector();
  static NativeView* makeAbout();
};
