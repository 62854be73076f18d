#include "persistence/dictionaries/cstringdictionary.h"

#include <cstring>

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "persistence/dictionaries/association.h"

DEFINE_CLASS(CStringDictionary, Object, "CStringDictionary");

CStringDictionary::CStringDictionary() : dictionary_(CreateCStringDictionary()) {}

CStringDictionary::CStringDictionary(const CStringDictionary& other)
    : Object(other), ICStringDictionary(), dictionary_(CreateCStringDictionary()) {
  dictionary_->copyFrom(*other.dictionary_);
}

CStringDictionary::~CStringDictionary() { dictionary_->release(); }

tresult CStringDictionary::queryInterface(const UID& iid, void** out) {
  if (provideInterface<ICStringDictionary>(this, iid, out)) return kResultOk;
  return Object::queryInterface(iid, out);
}

tresult CStringDictionary::copyFrom(const ICStringDictionary& other) {
  if (&other == static_cast<const ICStringDictionary*>(this)) return kResultOk;
  return dictionary_->copyFrom(other);
}

bool CStringDictionary::equals(const Object& other) const {
  if (!other.canCast(&CStringDictionary::kClassInfo)) return Object::equals(other);
  const CStringDictionary& d = static_cast<const CStringDictionary&>(other);
  int32_t n = countEntries();
  if (n != d.countEntries()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (std::strcmp(getEntryKey(i), d.getEntryKey(i)) != 0 || std::strcmp(getEntryValue(i), d.getEntryValue(i)) != 0)
      return false;
  return true;
}

bool CStringDictionary::load(const Storage& storage) {
  removeAll();
  Attributes& list = storage.getAttributes();
  while (Object* o = list.unqueueObject("", nullptr)) {
    if (o->canCast(&Association::kClassInfo)) {
      Association* a = static_cast<Association*>(o);
      CString key(a->getKey(), TextEncoding::ASCII);
      CString value(a->getValue(), TextEncoding::ASCII);
      dictionary_->appendEntry(key.str(), value.str());
    }
    o->release();
  }
  return true;
}

bool CStringDictionary::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  for (int32_t i = 0, n = countEntries(); i < n; ++i) {
    Association* a =
        new Association(String(getEntryKey(i), TextEncoding::ASCII), String(getEntryValue(i), TextEncoding::ASCII));
    if (!list.queueObject("", a, IAttributeList::kAdopt)) a->release();
  }
  return true;
}
