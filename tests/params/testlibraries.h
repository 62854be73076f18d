#pragma once
// Every test of this folder registers the libraries the way the program
// entry does, once per process.

#include "params/paramslibrary.h"
#include "platform/gui/guilibrary.h"

inline void registerTestLibraries() {
  GuiLibrary::registerLibrary();
  ParamsLibrary::registerLibrary();
}
