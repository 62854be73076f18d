#pragma once
// The one owning handle of a counted object (ObjectReference, makeObject,
// adoptReference, queryReference), for framework code. It is defined beside
// IUnknown, so the platform layers below the framework hold their counted
// objects with the same handle.

#include "platform/text/objectreference.h"
