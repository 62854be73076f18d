#include "core/storage/memorystreamobject.h"

tresult MemoryStreamObject::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IMemoryStream>(this, iid, out, IStream::iid)) return kResultOk;
  return Unknown::queryInterface(iid, out);
}
