/*
 * Keeps 8-bit text pairs in an inner library dictionary that each instance creates for itself, and
 * adds copying, comparing and archiving around it. Saving turns each entry into an Association on
 * the storage's unnamed queue. Loading empties the instance, then drains that queue back into the
 * inner dictionary.
 */
#include "persistence/dictionaries/cstringdictionary.h"

#include <cstring>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "persistence/dictionaries/association.h"

DEFINE_CLASS(CStringDictionary, Object, "CStringDictionary");

CStringDictionary::CStringDictionary() : dictionary_(adoptReference(CreateCStringDictionary())) {}

CStringDictionary::CStringDictionary(const CStringDictionary& other)
    : Object(other), ICStringDictionary(), dictionary_(adoptReference(CreateCStringDictionary())) {
  dictionary_->copyFrom(*other.dictionary_);
}

tresult CStringDictionary::queryInterface(const UID& iid, void** out) {
  return provideInterface<ICStringDictionary>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

tresult CStringDictionary::copyFrom(const ICStringDictionary& other) {
  // A self-copy stops here; otherwise the inner dictionary would be told to copy from a wrapper
  // that reads from that same dictionary.
  if (&other == static_cast<const ICStringDictionary*>(this)) return kResultOk;
  return dictionary_->copyFrom(other);
}

bool CStringDictionary::equals(const Object& other) const {
  if (!other.canCast(&CStringDictionary::kClassInfo)) return Object::equals(other);
  const CStringDictionary& d = static_cast<const CStringDictionary&>(other);
  int32_t n = countEntries();
  if (n != d.countEntries()) return false;
  // Pairs are compared by position, so a=1, b=2 differs from b=2, a=1 already at index 0.
  for (int32_t i = 0; i < n; ++i)
    if (std::strcmp(getEntryKey(i), d.getEntryKey(i)) != 0 || std::strcmp(getEntryValue(i), d.getEntryValue(i)) != 0)
      return false;
  return true;
}

bool CStringDictionary::load(const Storage& storage) {
  removeAll();
  Attributes& list = storage.getAttributes();
  // The loop ends once the queue is empty, so loading uses the queue up even though the storage is
  // const.
  while (auto o = list.unqueueObject("", nullptr)) {
    if (o->canCast(&Association::kClassInfo)) {
      auto* a = static_cast<Association*>(o.get());
      // Named locals keep the converted texts alive while appendEntry reads their pointers.
      CString key(a->getKey(), TextEncoding::ASCII);
      CString value(a->getValue(), TextEncoding::ASCII);
      dictionary_->appendEntry(key.str(), value.str());
    }
  }
  return true;
}

bool CStringDictionary::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  for (int32_t i = 0, n = countEntries(); i < n; ++i) {
    auto a = makeObject<Association>(String(getEntryKey(i), TextEncoding::ASCII),
                                     String(getEntryValue(i), TextEncoding::ASCII));
    // If queueing fails, the local reference is not detached and releases the Association at the
    // end of the pass.
    if (list.queueObject("", a.get(), IAttributeList::kAdopt)) a.detach();  // the queue's reference now
  }
  return true;
}
