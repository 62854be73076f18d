#pragma once
// A variant of the application's platform hooks kept for other platforms:
// nothing of its own; created only by name.

#include "appshell/application/applicationspecifics.h"

class MacOSApplicationSpecifics : public ApplicationSpecifics {
  DECLARE_CLASS(MacOSApplicationSpecifics, ApplicationSpecifics)
 public:
  MacOSApplicationSpecifics() = default;
  MacOSApplicationSpecifics(const MacOSApplicationSpecifics& other) = default;
};
