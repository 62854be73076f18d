#pragma once
// The program's module as the GUI library sees it: the GUI library starts it
// from inside its run loop and stops it when it shuts down.

#include "platform/text/iunknown.h"

class IApplication;

class IModule : public IUnknown {
 public:
  static constexpr UID iid{0x1D79EEA2, 0xA266, 0x47D2, 0xA9, 0x80, 0xF4, 0x05, 0x98, 0x3B, 0x9E, 0xC6};

  /// Starts the program's framework; false stops the run loop at once.
  virtual bool start() = 0;
  /// The GUI library shuts down: the module's clean-up (which must bear
  /// being asked again after the program already did it).
  virtual void stop() = 0;
  /// The application (lent), or null when there is none.
  virtual IApplication* getApplication() = 0;

 protected:
  ~IModule() = default;
};
