// The start the targets of the application's readers share: the core,
// params and persistence libraries registered in their order, and the
// debug output dropped. A target registers its further libraries after it.
#pragma once

#include "fuzz/support/silentdebugoutput.h"
#include "persistence/persistencelibrary.h"

inline void startApplicationLibraries() {
  PersistenceLibrary::registerLibrary();  // with the params and core libraries
  silenceDebugOutput();
}
