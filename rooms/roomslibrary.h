#pragma once
// Registration of the rooms library: registers the speaker model library
// (and what it needs) first, then enters the classes the venue files
// create by name, announces the inspectors' commands and installs what the speakers ask of the rooms
// (VenueSpeakerServices). Runs once; later calls do nothing.

class ClassRegistry;

class RoomsLibrary {
 public:
  static void registerLibrary();
  /// Enters, in order: "SpeakerRoom", "SpeakerGroup", "SpeakerPosition".
  static void registerClasses(ClassRegistry& registry);
};
