#include "core/storage/storage.h"

// No factory: a storage only exists around a list for one call.
DEFINE_CLASS_ABSTRACT(Storage, Object, "Storage");
