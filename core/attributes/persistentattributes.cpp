/*
 * Moves attributes through one queue under the empty name of the storage's list. save appends them
 * in list order and load takes them off first in, first out, so their order survives.
 */
#include "core/attributes/persistentattributes.h"

#include "core/object/objectreference.h"
#include "core/storage/storage.h"

DEFINE_CLASS(PersistentAttributes, Attributes, "PersistentAttributes", .nameSpace = "System",
             .classUID = UID(0x9B8AA2E3, 0x36FD, 0x4FCB, 0xB1, 0xDF, 0xDE, 0x71, 0xE1, 0xA5, 0x46, 0xB3));

void PersistentAttributes::makeValidName(CString&) const {}

bool PersistentAttributes::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  bool ok = true;
  // The call stands before "&& ok", so one failure does not keep later attributes from being
  // queued.
  for (int32_t i = 0, n = countAttributes(); i < n; ++i) ok = list.queueObject(CString(), at(i), kShare) && ok;
  return ok;
}

bool PersistentAttributes::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  ObjectReference<Attributes> keep(&list);  // it may be nested in this list
  removeAll();
  while (auto object = list.unqueueObject(CString(), &Attribute::kClassInfo)) {
    auto* entry = static_cast<Attribute*>(object.get());
    setAttribute(entry->getName(), entry->getValue(), kShare);
  }
  return true;
}
