#include "core/storage/archive.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"

Archive::~Archive() { setContext(nullptr); }

void Archive::setContext(Attributes* context) {
  if (context) context->retain();
  Attributes* old = context_;
  context_ = context;
  if (old) old->release();
}

// The lists are counted objects on the heap: an object that keeps a
// reference to what it saw must not be left holding a dead stack object.
bool Archive::saveObject(const CString& rootName, const Object& object) {
  auto* list = new Attributes;
  bool ok;
  {
    Storage storage(*list, this);
    ok = object.save(storage) && saveAttributes(rootName, *list);
  }
  list->release();
  return ok;
}

bool Archive::loadObject(const CString& rootName, Object& object) {
  auto* list = new Attributes;
  bool ok = loadAttributes(rootName, *list);
  if (ok) {
    Storage storage(*list, this);
    ok = object.load(storage);
  }
  list->release();
  return ok;
}
