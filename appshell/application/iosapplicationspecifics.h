#pragma once
// A variant of the application's platform hooks kept for other platforms:
// nothing of its own; created only by name.

#include "appshell/application/applicationspecifics.h"

class IosApplicationSpecifics : public ApplicationSpecifics {
  DECLARE_CLASS(IosApplicationSpecifics, ApplicationSpecifics)
 public:
  IosApplicationSpecifics() = default;
  IosApplicationSpecifics(const IosApplicationSpecifics& other) = default;
};
