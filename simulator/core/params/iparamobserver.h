#pragma once

#include "simulator/core/components/itypedobject.h"

namespace Core::Portable {

class Parameter;

// Receives the changes of a parameter. The owning component of a parameter
// gets the edit kinds and, when the parameter notifies its owner, the value
// and range kinds too; registered observers get the value, range and
// destruction kinds.
class IParamObserver : public ITypedObject {
 public:
  enum ChangeKind : int {
    kBeginEdit = 0,     // an edit begins (owner only)
    kEndEdit = 1,       // an edit ends (owner only)
    kPerformEdit = 2,   // the value was changed by an edit (owner only)
    kChanged = 3,       // the value or the enabled state changed
    kRangeChanged = 4,  // the range or the entry list changed
    kDestroyed = 5      // the parameter is being destroyed (observers only)
  };

  // Called synchronously on the main thread. `parameter` is lent for the
  // call. An observer may set other parameters, and may remove itself from
  // the parameter's observers, while it is being called.
  virtual void paramChanged(Parameter* parameter, int kind) = 0;

 protected:
  ~IParamObserver() = default;
};

}  // namespace Core::Portable
