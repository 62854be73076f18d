#pragma once
// Registration of the rooms library: installs what the speakers ask of the
// rooms (VenueSpeakerServices). Runs once; later calls do nothing.

class RoomsLibrary {
 public:
  static void registerLibrary();
};
