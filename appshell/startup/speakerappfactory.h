#pragma once
// The product's start-up function: makes the application object.

#include "core/object/objectreference.h"

class Application;

/// Makes the application "speakerapp" of "Korvalis", titled "Dovrin
/// Control", version "1.5.0.58513". It becomes the current application and
/// a child of the runtime root, which keeps it; the answer is the creator's
/// own reference.
ObjectReference<Application> createSpeakerApp();
