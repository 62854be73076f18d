/*
 * Answers the two stream interfaces and leaves other ids to Unknown.
 */
#include "core/storage/memorystreamobject.h"

tresult MemoryStreamObject::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMemoryStream>(this, iid, out, IStream::iid) ? kResultOk : Unknown::queryInterface(iid, out);
}
