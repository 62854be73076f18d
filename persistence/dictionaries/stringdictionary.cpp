/*
 * Copies, compares and archives UTF-16 dictionaries through an inner dictionary that each instance
 * creates for itself. Save and load mirror each other: one queues an Association per entry under
 * the empty name, the other drains that queue. Entry order counts when comparing, and save queues
 * in index order.
 */
#include "persistence/dictionaries/stringdictionary.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "persistence/dictionaries/association.h"

DEFINE_CLASS(StringDictionary, Object, "StringDictionary");

StringDictionary::StringDictionary() : dictionary_(adoptReference(CreateStringDictionary())) {}

StringDictionary::StringDictionary(const StringDictionary& other)
    : Object(other), IStringDictionary(), dictionary_(adoptReference(CreateStringDictionary())) {
  dictionary_->copyFrom(*other.dictionary_);
}

tresult StringDictionary::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStringDictionary>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

tresult StringDictionary::copyFrom(const IStringDictionary& other) {
  // Copying a wrapper copies what it wraps (and a wrapper into itself is no
  // change).
  if (&other == static_cast<const IStringDictionary*>(this)) return kResultOk;
  return dictionary_->copyFrom(other);
}

bool StringDictionary::equals(const Object& other) const {
  // This check guards the static_cast below; an object of another class gets the base comparison
  // instead.
  if (!other.canCast(&StringDictionary::kClassInfo)) return Object::equals(other);
  const StringDictionary& d = static_cast<const StringDictionary&>(other);
  int32_t n = countEntries();
  // Equal counts are settled first, so every index in the loop is valid for both dictionaries.
  if (n != d.countEntries()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!(keyAt(i) == d.keyAt(i)) || !(valueAt(i) == d.valueAt(i))) return false;
  return true;
}

bool StringDictionary::load(const Storage& storage) {
  // Without this, loaded entries would be added to those already present instead of replacing
  // them.
  removeAll();
  Attributes& list = storage.getAttributes();
  while (auto o = list.unqueueObject("", nullptr)) {
    // An object of another class gives null here and is dropped, and the loop goes on with the
    // next one.
    if (Association* a = o->canCast(&Association::kClassInfo) ? static_cast<Association*>(o.get()) : nullptr)
      dictionary_->appendEntry(*a->getKey().getText(), *a->getValue().getText());
  }
  return true;
}

bool StringDictionary::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  for (int32_t i = 0, n = countEntries(); i < n; ++i) {
    auto a = makeObject<Association>(keyAt(i), valueAt(i));
    if (list.queueObject("", a.get(), IAttributeList::kAdopt)) a.detach();  // the queue's reference now
  }
  return true;
}
