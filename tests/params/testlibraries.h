#pragma once
// Every test of this folder registers the libraries the way the program
// entry does, once per process.

#include "core/corelibrary.h"
#include "params/paramslibrary.h"
#include "platform/gui/guilibrary.h"

inline void registerTestLibraries() {
  GuiLibrary::registerLibrary();
  CoreLibrary::registerLibrary();
  ParamsLibrary::registerLibrary();
}
