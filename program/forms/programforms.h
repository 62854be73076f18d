#pragma once

#include <string>

#include "platform/guivalues/rect.h"

class NativeView;

/// The application's forms, made by name for the form windows: the main
/// window "MainWindow" lists the speakers on the network beside the active
/// room's canvas (MainWindowView); the rooms' network browser
/// (SpeakerRoom::kNetworkBrowserForm) the speakers alone; the inspector
/// (SpeakerInspector::kForm) the speaker chosen in the list (InspectorForm);
/// the about view (Application::kAboutView) the program's name, version and
/// copyright (AboutView). The group inspector, firmware, Wi-Fi and option
/// page forms are made by their own classes (GroupInspectorForm,
/// FirmwareForm, WifiSetupForm, OptionPageForm), as is an entry of the
/// lists of stored venues (VenueHistoryItem::kListItemForm,
/// HistoryListItemView).
class ProgramForms {
 public:
  static constexpr const char* kMainWindow = "MainWindow";

  /// Enters the makers with the form factory. Runs once.
  static void registerForms();

  /// New view trees (count 1 for the caller), or null when they cannot be
  /// made.
  static NativeView* makeMainWindow();
  static NativeView* makeSpeakerList();
  static NativeView* makeInspector();
  static NativeView* makeAbout();
};
