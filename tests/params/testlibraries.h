#pragma once
// Every test of this folder registers the libraries the way the program
// entry does, once per process.

#include "core/corelibrary.h"
#include "params/paramslibrary.h"

inline void registerTestLibraries() {
  CoreLibrary::registerLibrary();
  ParamsLibrary::registerLibrary();
}
