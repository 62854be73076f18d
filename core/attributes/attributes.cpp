/*
 * Keeps named values in the order they were added and turns objects into stored lists or queues
 * and back. Lookups by name meet in find, which scans a short list and otherwise asks index_.
 * Appending one attribute enters it in a built index, while removing, clearing and bulk cloning
 * drop the index for a later lookup to rebuild; code that changes items_ must do one or the other.
 * Objects made here for storing under a name go in with kAdopt, and their maker detaches its
 * reference only after the store succeeded, so a failed store frees them.
 */
#include "core/attributes/attributes.h"

#include <cstring>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/iattributefilter.h"
#include "core/attributes/persistentattributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/containers/container.h"
#include "core/containers/filteriterator.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"

namespace {
// The row of nulls ends the table. Each name listed has its own branch in invokeMethod, so a new
// row needs a branch there too.
const MethodRow kAttributesMethods[] = {
    {"countAttributes", nullptr, nullptr},     {"getAttributeName", "index", "string"},
    {"getAttributeValue", "index", "Variant"}, {"getAttribute", "name", "Variant"},
    {"setAttribute", "name, value", "bool"},   {nullptr, nullptr, nullptr}};

// Any value that is neither integer nor float selects index 0, the first attribute.
int32_t indexArgument(const Variant& v) {
  if (v.isInt()) return static_cast<int32_t>(v.asInt64());
  if (v.isFloat()) return v.asInt();
  return 0;
}

// The flags given when this value is stored decide who owns the object: with kAdopt the caller's
// reference passes to the entry and must then be detached, with kShare the caller keeps its own.
Variant objectValue(Object* object) {
  Variant v;
  v.setObject(objectInterfaceOf(object));
  return v;
}
}  // namespace

DEFINE_CLASS(Attributes, Object, "Attributes", .methods = kAttributesMethods, .nameSpace = "System",
             .classUID = UID(0x138ED4E7, 0x1786, 0x4A9D, 0xA0, 0xEF, 0xD7, 0x6F, 0xBA, 0x49, 0xB4, 0xDA));

Attributes::Attributes(const Attributes& other)
    : Object(other), IAttributeList(), AttributeReader(), AttributeWriter(), items_(kGrowthStep) {
  (void)appendClones(other);  // out of memory: the copy keeps what it made
}

Attributes::~Attributes() { removeAll(); }

tresult Attributes::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttributeList>(this, iid, out, IAttributeList::iid2) ? kResultOk
                                                                                : Object::queryInterface(iid, out);
}

// --- IAttributeList ----------------------------------------------------------

tresult Attributes::createInstance(const UID& classId, const UID& interfaceId, void** out) {
  // This reference covers only the creation. The query gives the caller its own, and if the
  // interface is not supported the new object is freed on return.
  ObjectReference<Object> object;
  if (classId == Attributes::kClassInfo.getClassUID())
    object = makeObject<Attributes>();
  else if (classId == AttributeQueue::kClassInfo.getClassUID())
    object = makeObject<AttributeQueue>();
  else if (classId == PersistentAttributes::kClassInfo.getClassUID())
    object = makeObject<PersistentAttributes>();
  if (!object) return noInterface(out);
  return object->queryInterface(interfaceId, out);
}

// An index outside the list empties out, unlike getAttributeValue, which leaves its out untouched
// in that case.
bool Attributes::getAttributeName(CString& out, int32_t index) const {
  Attribute* a = at(index);
  out = a ? a->getName() : CString();
  return a != nullptr;
}

bool Attributes::getAttributeValue(Variant& out, int32_t index) const {
  Attribute* a = at(index);
  if (!a) return false;
  out = a->getValue();
  return true;
}

Attribute* Attributes::lookup(const CString& name) const { return find(name.str(), Attribute::hashName(name.str())); }

Attribute* Attributes::find(const char* wanted, uint32_t hash) const {
  const int32_t n = items_.count();
  // With 15 attributes the list is scanned; with 16 the first lookup builds the index. If that
  // fails, this call scans and the next lookup tries again.
  if (n >= kIndexThreshold && (index_.isBuilt() || index_.rebuild(items_.getItems(), n)))
    return index_.find(wanted, hash);
  // A short list (or one whose index found no memory) is scanned; a name
  // appears at most once, and the hash rules out most bytewise compares.
  for (Attribute* a : items_) {
    const char* text = a->getName().str();
    if (text == wanted || (a->getNameHash() == hash && std::strcmp(text, wanted) == 0)) return a;
  }
  return nullptr;
}

// An existing name keeps its attribute and its position and only gets the new value, so the index
// needs no change. A new name goes to the end. The hash is computed once and serves both the
// lookup and the new attribute.
bool Attributes::setAttribute(const CString& name, const Variant& value, int32_t flags) {
  const uint32_t hash = Attribute::hashName(name.str());
  if (Attribute* a = find(name.str(), hash)) {
    a->setValue(value, flags);
    return true;
  }
  auto a = makeObject<Attribute>(name, hash);
  // Store first, adopt after: when the list cannot grow the caller keeps its
  // reference and nothing leaks.
  a->setValue(value, flags & ~kAdopt);
  // On failure the local reference still owns the new attribute and frees it on return.
  if (!items_.add(a.get())) return false;
  Attribute* stored = a.detach();                     // the list's reference now
  if (index_.isBuilt()) (void)index_.insert(stored);  // out of memory: the list is scanned
  if (flags & kAdopt) stored->setValue(stored->getValue(), kAdopt);
  return true;
}

bool Attributes::getAttribute(Variant& out, const CString& name) const {
  Attribute* a = lookup(name);
  if (!a) return false;
  out = a->getValue();
  return true;
}

AttributeQueue* Attributes::getQueue(const CString& name) const {
  Attribute* a = lookup(name);
  return a ? objectOf<AttributeQueue>(a->getValue()) : nullptr;
}

Attributes* Attributes::getAttributes(const CString& name) const {
  Attribute* a = lookup(name);
  return a ? objectOf<Attributes>(a->getValue()) : nullptr;
}

AttributeQueue* Attributes::makeQueue(const CString& name) {
  if (AttributeQueue* queue = getQueue(name)) return queue;
  auto queue = makeObject<AttributeQueue>();
  // A value of another kind under this name is replaced here, since getQueue reports it as null
  // just like a missing name.
  if (!setAttribute(name, objectValue(queue.get()), kAdopt)) return nullptr;
  return queue.detach();  // the attribute holds the reference now
}

bool Attributes::queueAttribute(const CString& name, const Variant& value, int32_t flags) {
  // The queue is stored before the value is appended, so a failed append can leave a new, empty
  // queue under the name.
  AttributeQueue* queue = makeQueue(name);
  return queue && queue->appendValue(value, flags);
}

bool Attributes::unqueueAttribute(const CString& name, UnqueuedValue& out) {
  AttributeQueue* queue = getQueue(name);
  // takeFirst hands over the queue's reference, which is adopted here without counting it again. A
  // missing name, a value that is no queue and an empty queue all end in null; a drained queue
  // stays in the list.
  auto entry = adoptReference(queue ? queue->takeFirst() : nullptr);
  if (!entry) return false;
  // The entry's reference to an object moves to out; releasing the entry
  // then drops only its own.
  out.assign(entry->getValue());
  return true;
}

bool Attributes::removeAttribute(const CString& name) {
  Attribute* a = lookup(name);
  if (!a) return false;
  // Removing shifts the later items anyway; the index is built again when a
  // lookup next needs it.
  index_.clear();
  // The attribute leaves the list before its release, so code run by the destruction of its value
  // no longer finds it here.
  items_.removeAt(items_.index(a));
  a->release();
  return true;
}

void Attributes::removeAll() {
  // Detach first: releasing a value may run code that looks at this list.
  index_.clear();
  // The loop below runs over old, so code that changes items_ during a release cannot disturb it.
  Core::Vector<Attribute*> old(std::move(items_));
  for (Attribute* a : old) a->release();
}

// Appends without checking for equal names, so the callers here start from an empty list;
// otherwise a name could occur twice. They also rule out other being this list, whose items would
// grow while the loop reads them.
bool Attributes::appendClones(const Attributes& other) {
  index_.clear();  // built again, with the clones, when needed
  if (!items_.setCapacity(items_.count() + other.items_.count())) return false;
  for (Attribute* a : other.items_) {
    auto copy = adoptReference(static_cast<Attribute*>(a->clone()));
    if (!items_.add(copy.get())) return false;
    copy.detach();  // the list's reference now
  }
  return true;
}

void Attributes::copyFrom(IAttributeList* other) {
  if (!other) return;
  // other may be a list nested in this one, which removeAll would destroy.
  ObjectReference<IAttributeList> keep(other);
  Attributes* native = unknownCast<Attributes>(other);
  // Copying a list onto itself has to stop before removeAll, which would delete the source.
  if (native == this) return;
  if (native) {
    removeAll();
    (void)appendClones(*native);  // out of memory: the list keeps what it made
    return;
  }
  removeAll();
  CString name;
  Variant value;
  // A foreign list is read through its interface only. Entries whose name or value cannot be read
  // are skipped.
  for (int32_t i = 0, n = other->countAttributes(); i < n; ++i) {
    if (!other->getAttributeName(name, i) || !other->getAttributeValue(value, i)) continue;
    // Nested lists are copied recursively into lists of this class, so later changes to the
    // foreign ones do not show here. Other objects are shared, not cloned.
    auto nested = value.isObject() ? queryReference<IAttributeList>(value.asObject()) : nullptr;
    if (nested) {
      auto copy = makeObject<Attributes>();
      copy->copyFrom(nested.get());
      if (setAttribute(name, objectValue(copy.get()), kAdopt)) copy.detach();
    } else {
      setAttribute(name, value, kShare);
    }
  }
}

// Merges instead of replacing: names already present get the new value, and the rest of this list
// stays. Objects, nested lists included, are shared with other rather than copied as copyFrom
// does. Without a filter every readable entry is taken.
void Attributes::addFrom(IAttributeList* other, IAttributeFilter* filter) {
  if (!other) return;
  ObjectReference<IAttributeList> keep(other);  // a nested other may be replaced
  CString name;
  Variant value;
  for (int32_t i = 0, n = other->countAttributes(); i < n; ++i) {
    if (!other->getAttributeName(name, i) || !other->getAttributeValue(value, i)) continue;
    if (filter && !filter->matches(name)) continue;
    setAttribute(name, value, kShare);
  }
}

// --- helpers -----------------------------------------------------------------

void Attributes::makeValidName(CString& name) const {
  if (name.isEmpty()) return;
  // Works byte by byte: "Gain/L 1" becomes "Gain_L_1", and a character of two UTF-8 bytes becomes
  // two underscores. Different names can therefore end up equal.
  std::string text(name.str());
  for (char& c : text) {
    auto b = static_cast<unsigned char>(c);
    bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
    if (!keep) c = '_';
  }
  name = text.c_str();
}

bool Attributes::getString(const CString& name, String& out) const {
  Attribute* a = lookup(name);
  if (!a) return false;
  const Variant& v = a->getValue();
  if (v.isObject()) {
    // An object that is not an Object of this framework gives null here and so false, although the
    // name exists.
    Object* object = objectOf<Object>(v);
    return object && object->toString(out, 0);
  }
  v.toString(out);
  return true;
}

// --- objects in queues -------------------------------------------------------

bool Attributes::queueObject(const CString& name, Object* object, int32_t flags) {
  return queueAttribute(name, objectValue(object), flags);
}

ObjectReference<Object> Attributes::unqueueObject(const CString& name, const ClassInfo* cls) {
  // Each pass takes one entry off the front for good. Asked for class B, a queue of A, B, C drops
  // A, returns B and keeps C.
  while (auto reference = unqueueReference(name)) {
    // A foreign object is not ours to keep: its reference is given back.
    Object* object = unknownCast<Object>(reference.get());
    if (!object) return nullptr;
    // The result takes its own reference before the local one is given back at the end of the
    // scope, so the object survives leaving the queue.
    if (!cls || object->canCast(cls)) return ObjectReference<Object>(object);
  }
  return nullptr;
}

bool Attributes::queueObjects(const CString& name, const Container* objects) {
  // Made before objects is examined, so a null or empty container still leaves a queue under the
  // name, which loadObjects reads as a valid empty set.
  AttributeQueue* queue = makeQueue(name);
  if (!queue) return false;
  if (!objects) return true;
  auto it = adoptReference(const_cast<Container*>(objects)->newIterator());
  // Having no iterator is a success only when there was nothing to append.
  if (!it) return objects->isEmpty();
  // One failed append does not stop the loop; the remaining elements are still tried and the
  // answer is false.
  bool ok = true;
  while (!it->done())
    if (Object* e = it->next()) ok = queue->appendValue(objectValue(e), kShare) && ok;
  return ok;
}

bool Attributes::saveObjects(const CString& name, const Container* objects) {
  if (!objects) return false;
  // The lists gather here first, so that an element failing to save leaves the queue as it was.
  ObjectArray saved;
  saved.setOwnsElements(true);
  auto it = adoptReference(const_cast<Container*>(objects)->newIterator());
  if (!it) return false;
  bool ok = true;
  while (ok && !it->done()) {
    Object* e = it->next();
    // Null elements are left out, so the queue can hold fewer lists than the container has places.
    if (!e) continue;
    auto list = makeObject<Attributes>();
    Storage storage(*list);
    if (e->save(storage) && saved.add(list.get()))
      list.detach();  // the array's reference now
    else
      ok = false;
  }
  // The queue shares each list; when saved goes out of scope its references drop and the queue's
  // remain.
  return ok && queueObjects(name, &saved);
}

bool Attributes::loadObjects(const CString& name, Container* target, const ClassInfo* cls) {
  if (!target || !cls) return false;
  Attribute* entry = lookup(name);
  AttributeQueue* queue = entry ? objectOf<AttributeQueue>(entry->getValue()) : nullptr;
  // Anything but a queue under the name is damage, not an empty list.
  bool ok = entry == nullptr || queue != nullptr;

  ObjectArray lists;
  lists.setOwnsElements(true);
  if (queue) {
    // Taken before draining, to compare with what came out. With list, number, list queued, the
    // first list is gathered, the number ends the loop, and 1 differs from 3: the first object is
    // still loaded below, but the answer is false.
    int32_t queued = queue->count();
    while (auto list = unqueueObject(name, &Attributes::kClassInfo)) {
      if (lists.add(list.get()))
        list.detach();  // the array's reference now
      else
        ok = false;
    }
    // A damaged entry stops the draining (or was dropped on the way): the
    // caller must learn that not everything loaded.
    if (lists.count() != queued) ok = false;
  }

  // Set before the first add, because each loaded object's only reference is handed to the target.
  // The flag is set even when nothing was queued.
  target->setOwnsFlags(target->getOwnsFlags() | Container::kOwnsElements);
  for (int32_t i = 0, n = lists.count(); i < n; ++i) {
    ObjectReference<Object> object = cls->createObject();
    if (!object) return false;
    // The cast holds because unqueueObject let only Attributes and its subclasses into lists.
    Storage storage(*static_cast<Attributes*>(lists.at(i)));
    // A failure ends the call at once: the unfinished object and the gathered lists are freed,
    // while objects added earlier stay in target.
    if (!object->load(storage) || !target->add(object.get())) return false;
    object.detach();  // the target's reference now
  }
  return ok;
}

bool Attributes::storeObject(const CString& name, const Object* object, bool storeClone) {
  if (!object) return false;
  ObjectReference<Object> value = storeClone ? adoptReference(object->clone()) : nullptr;
  // Reached without storeClone, and also when clone gives null: the object is then stored as its
  // saved attributes.
  if (!value) {
    auto list = makeObject<Attributes>();
    Storage storage(*list);
    if (!object->save(storage)) return false;
    value = std::move(list);
  }
  if (!setAttribute(name, objectValue(value.get()), kAdopt)) return false;
  value.detach();  // the attribute's reference now
  return true;
}

bool Attributes::restoreObject(const CString& name, Object* object) const {
  Attribute* entry = lookup(name);
  Object* stored = entry ? objectOf<Object>(entry->getValue()) : nullptr;
  if (!stored || !object) return false;
  // Saved attributes are loaded directly. This test comes first, since the class comparison
  // further down would turn a plain list away for most objects.
  if (stored->canCast(&Attributes::kClassInfo)) {
    Storage storage(*static_cast<Attributes*>(stored));
    return object->load(storage);
  }
  // A stored clone must be of the object's class or a subclass. Its state then travels through a
  // temporary list, saved by the clone and loaded by object, which leaves the stored clone in
  // place.
  if (!stored->canCast(object->getClassInfo())) return false;
  auto temporary = makeObject<Attributes>();
  Storage storage(*temporary);
  return stored->save(storage) && object->load(storage);
}

ObjectReference<Iterator> Attributes::newQueueIterator(const CString& name, const ClassInfo* cls) const {
  AttributeQueue* queue = getQueue(name);
  auto inner = adoptReference(queue ? queue->newIterator() : nullptr);
  if (!inner) return nullptr;
  // The entries themselves are Attributes, so the plain iterator already yields what was asked
  // for; other classes need the filter to reach the value inside each entry.
  if (cls == &Attribute::kClassInfo) return inner;
  return makeObject<FilterIterator>(std::move(inner), cls);
}

// --- persistence -------------------------------------------------------------

bool Attributes::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  // When the storage works on this very list the data is already in place, and emptying it would
  // lose everything.
  if (&list == this) return true;
  list.removeAll();
  return list.appendClones(*this);
}

bool Attributes::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  if (&list == this) return true;
  ObjectReference<Attributes> keep(&list);  // it may be nested in this list
  removeAll();
  return appendClones(list);
}

// --- scripting ---------------------------------------------------------------

bool Attributes::getProperty(Variant& value, const CString& name) { return getAttribute(value, name); }

bool Attributes::setProperty(const CString& name, const Variant& value) {
  // An object set by a script is shared, so it stays valid after the script lets go of its own
  // reference.
  return setAttribute(name, value, value.isObject() ? kShare : kNone);
}

bool Attributes::invokeMethod(Variant& result, IMessage& message) {
  const CString& id = message.getID();
  if (id == "countAttributes") {
    result = countAttributes();
    return true;
  }
  if (id == "getAttributeName") {
    CString name;
    // The result is not checked: an index outside the list gives an empty name and so an empty
    // string.
    getAttributeName(name, indexArgument(message.getArg(0)));
    result = Variant(String(name.str(), TextEncoding::ASCII));
    return true;
  }
  if (id == "getAttributeValue") {
    // Cleared first because a failed read leaves result untouched, and a value from earlier would
    // pass for the answer.
    result.clear();
    getAttributeValue(result, indexArgument(message.getArg(0)));
    // The value read may only point at its object; sharing keeps the object alive for the script
    // even if the list drops the attribute.
    result.share();
    return true;
  }
  if (id == "getAttribute") {
    result.clear();
    CString name;
    message.getArg(0).toCString(name);
    getAttribute(result, name);
    result.share();
    return true;
  }
  if (id == "setAttribute") {
    CString name;
    message.getArg(0).toCString(name);
    result = setAttribute(name, message.getArg(1), kShare);
    return true;
  }
  return Object::invokeMethod(result, message);
}
