/*
 * Implements what containers share on top of the operations each subclass supplies, such as add,
 * at, count and newIterator. Searching, bulk adding and saving walk the elements through those, so
 * a subclass gets them without further code. Ownership is the main rule: add takes over a
 * reference only when it succeeds, so addAll and load give theirs up only afterwards. Scripts
 * enter through getProperty and invokeMethod, which pass unknown names on to Object.
 */
#include "core/containers/container.h"

#include "core/attributes/attributes.h"
#include "core/containers/holdingiterator.h"
#include "core/containers/iterator.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {
const MethodRow kContainerMethods[] = {{"at", "index", "Object"},
                                       {"findEqual", "object_or_string", "Object"},
                                       {"newIterator", nullptr, "Iterator"},
                                       {nullptr, nullptr, nullptr}};
const PropertyRow kContainerProperties[] = {{"count", 0, 0}, {nullptr, 0, 0}};

const char* const kCountKey = "count";
const char* const kItemsKey = "items";

// Integers keep their low 32 bits, so 4294967297 becomes 1. A value that is no number gives 0,
// which makes "at" answer the first element.
int32_t indexArgument(const Variant& v) {
  if (v.isInt()) return static_cast<int32_t>(v.asInt64());
  if (v.isFloat()) return v.asInt();
  return 0;
}
}  // namespace

DEFINE_CLASS_ABSTRACT(Container, Object, "Container", .methods = kContainerMethods, .properties = kContainerProperties);

tresult Container::queryInterface(const UID& iid, void** out) {
  return provideInterface<IContainer>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

int32_t Container::indexOfEqual(const Object* object) const {
  if (!object) return -1;
  int32_t n = count();
  for (int32_t i = 0; i < n; ++i) {
    Object* e = at(i);
    // The element's equals is asked, not the argument's, which matters when the two classes
    // compare differently.
    if (e && e->equals(*object)) return i;
  }
  return -1;
}

Object* Container::findEqual(const Object* object) const {
  if (!object) return nullptr;
  auto it = adoptReference(const_cast<Container*>(this)->newIterator());
  if (!it) return nullptr;
  while (!it->done()) {
    Object* e = it->next();
    if (e && e->equals(*object)) return e;
  }
  return nullptr;
}

bool Container::addAll(const Container& source, int32_t mode) {
  auto it = adoptReference(const_cast<Container&>(source).newIterator());
  // Without an iterator nothing can be copied, which is a success only for an empty source.
  if (!it) return source.isEmpty();
  bool ok = true;
  while (!it->done()) {
    Object* e = it->next();
    if (!e) continue;
    if (mode == kAddPointer) {
      // No reference is taken here, so an owning container takes over one that the caller must
      // already hold.
      if (!add(e)) ok = false;
      continue;
    }
    // A reference of our own, handed to the container only when it takes it.
    ObjectReference<Object> element = mode == kAddClone ? adoptReference(e->clone()) : ObjectReference<Object>(e);
    // A null clone is skipped without turning the answer to false.
    if (!element) continue;
    if (add(element.get()))
      element.detach();  // the container's reference now
    else
      ok = false;
  }
  return ok;
}

bool Container::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  // Written for readers of the archive; load does not use it and simply empties the queue.
  list.setInt(kCountKey, count());
  auto it = adoptReference(const_cast<Container*>(this)->newIterator());
  if (!it) return isEmpty();
  while (!it->done())
    if (Object* e = it->next()) list.queueObject(kItemsKey, e, Attributes::kNone);
  return true;
}

bool Container::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  // Set before adding, since each element arrives with a reference the container must later
  // release. Other bits stay: flags 4 become 5.
  owns_ |= kOwnsElements;
  bool ok = true;
  // A refused element does not end the loop; the rest are still added and the answer is false.
  while (auto ref = list.unqueueReference(kItemsKey)) {
    Object* object = unknownCast<Object>(ref.get());
    if (object && add(object))
      ref.detach();  // the container's reference now
    else
      ok = false;  // not ours to keep: the queue's reference is given back
  }
  return ok;
}

bool Container::getProperty(Variant& value, const CString& name) {
  if (name == "count") {
    value = count();
    return true;
  }
  return Object::getProperty(value, name);
}

bool Container::invokeMethod(Variant& result, IMessage& message) {
  const CString& id = message.getID();
  if (id == "at") {
    result.setObject(objectInterfaceOf(at(indexArgument(message.getArg(0)))));
    return true;
  }
  if (id == "findEqual") {
    const Variant& arg = message.getArg(0);
    // Cleared first, so a search without a match is handled with an empty result.
    result.clear();
    if (arg.isObject()) {
      result.setObject(objectInterfaceOf(findEqual(unknownCast<Object>(arg.asObject()))));
      return true;
    }
    String text;
    arg.toString(text);
    // An empty text matches nothing, not even an element whose own text is empty.
    if (text.isEmpty()) return true;
    int32_t n = count();
    for (int32_t i = 0; i < n; ++i) {
      Object* e = at(i);
      String form;
      if (e && e->toString(form, 0) && form.equals(text)) {
        result.setObject(objectInterfaceOf(e));
        break;
      }
    }
    return true;
  }
  if (id == "newIterator") {
    result.clear();
    auto inner = adoptReference(newIterator());
    if (!inner) return true;
    auto holder = makeObject<HoldingIterator>(this, std::move(inner));
    result.setObject(objectInterfaceOf(holder.get()));
    // The result needs its own reference, because holder releases the iterator at the end of this
    // block.
    result.share();
    return true;
  }
  return Object::invokeMethod(result, message);
}
