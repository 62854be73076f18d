#include "core/storage/memorystreamobject.h"

tresult MemoryStreamObject::queryInterface(const UID& iid, void** out) {
  if (iid == IStream::iid || iid == IMemoryStream::iid) {
    retain();
    *out = static_cast<IMemoryStream*>(this);
    return kResultOk;
  }
  return Unknown::queryInterface(iid, out);
}
