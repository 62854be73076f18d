#include "core/storage/archive.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"

Archive::Archive(IStream* stream) : stream_(stream) {}

Archive::~Archive() = default;

void Archive::setContext(Attributes* context) { context_.assign(context); }

// The lists are counted objects on the heap: an object that keeps a
// reference to what it saw must not be left holding a dead stack object.
bool Archive::saveObject(const CString& rootName, const Object& object) {
  auto list = makeObject<Attributes>();
  Storage storage(*list, this);
  return object.save(storage) && saveAttributes(rootName, *list);
}

bool Archive::loadObject(const CString& rootName, Object& object) {
  auto list = makeObject<Attributes>();
  if (!loadAttributes(rootName, *list)) return false;
  Storage storage(*list, this);
  return object.load(storage);
}
