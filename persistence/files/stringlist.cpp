/*
 * Keeps texts as boxed string objects in an owning object list, so the same elements serve lookup
 * and the archive. addString boxes a text and getStringAt unboxes it; save queues the boxes
 * unnamed, and load takes them from that queue one by one.
 */
#include "persistence/files/stringlist.h"

#include "core/attributes/attributes.h"
#include "core/boxed/boxedstring.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"

DEFINE_CLASS(StringList, Object, "StringList");

StringList::StringList() { items_.setOwnsElements(true); }

StringList::StringList(const StringList& other) : Object(other), items_(other.items_) { items_.setOwnsElements(true); }

void StringList::addString(const String& text) {
  auto box = makeObject<Boxed::String>(text);
  // If add fails, box keeps its reference and releases the string on return.
  if (items_.add(box.get())) box.detach();  // the list's reference now
}

String StringList::getStringAt(int32_t index) const {
  Object* o = items_.at(index);
  if (!o || !o->canCast(&Boxed::String::kClassInfo)) return String();
  return static_cast<Boxed::String*>(o)->getText();
}

bool StringList::save(Storage& storage) const {
  (void)storage.getAttributes().queueObjects(CString(), &items_);  // the list saves what fits
  return true;
}

bool StringList::load(const Storage& storage) {
  items_.setOwnsElements(true);
  Attributes& list = storage.getAttributes();
  while (auto o = list.unqueueObject(CString(), &Boxed::String::kClassInfo))
    if (items_.add(o.get())) o.detach();  // the list's reference now
  return true;
}
