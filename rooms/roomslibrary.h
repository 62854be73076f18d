#pragma once
// Registration of the rooms library: registers the speaker model library
// (and what it needs) first, then enters the classes the venue files
// create by name, announces the inspectors' commands and installs what the speakers ask of the rooms
// (VenueSpeakerServices), what the room model asks of the layers above it
// (RoomsServices, the room canvas form, the canvas's drop handler). Runs
// once; later calls do nothing.

class ClassRegistry;

class RoomsLibrary {
 public:
  static void registerLibrary();
  /// Enters, in order: "SpeakerRoom", "SpeakerGroup", "SpeakerPosition".
  static void registerClasses(ClassRegistry& registry);
};
