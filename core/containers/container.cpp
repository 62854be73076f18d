#include "core/containers/container.h"

#include "core/attributes/attributes.h"
#include "core/containers/holdingiterator.h"
#include "core/containers/iterator.h"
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

int32_t indexArgument(const Variant& v) {
  if (v.isInt()) return static_cast<int32_t>(v.asInt64());
  if (v.isFloat()) return v.asInt();
  return 0;
}
}  // namespace

DEFINE_CLASS_ABSTRACT(Container, Object, "Container", .methods = kContainerMethods, .properties = kContainerProperties);

tresult Container::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IContainer>(this, iid, out)) return kResultOk;
  return Object::queryInterface(iid, out);
}

int32_t Container::indexOfEqual(const Object* object) const {
  if (!object) return -1;
  int32_t n = count();
  for (int32_t i = 0; i < n; ++i) {
    Object* e = at(i);
    if (e && e->equals(*object)) return i;
  }
  return -1;
}

Object* Container::findEqual(const Object* object) const {
  if (!object) return nullptr;
  Iterator* it = const_cast<Container*>(this)->newIterator();
  if (!it) return nullptr;
  Object* found = nullptr;
  while (!it->done()) {
    Object* e = it->next();
    if (e && e->equals(*object)) {
      found = e;
      break;
    }
  }
  it->release();
  return found;
}

bool Container::addAll(const Container& source, int32_t mode) {
  Iterator* it = const_cast<Container&>(source).newIterator();
  if (!it) return source.isEmpty();
  bool ok = true;
  while (!it->done()) {
    Object* e = it->next();
    if (!e) continue;
    switch (mode) {
      case kAddRetained:
        e->retain();
        if (!add(e)) {
          e->release();
          ok = false;
        }
        break;
      case kAddClone: {
        Object* copy = e->clone();
        if (!copy) break;
        if (!add(copy)) {
          copy->release();
          ok = false;
        }
        break;
      }
      default:
        if (!add(e)) ok = false;
        break;
    }
  }
  it->release();
  return ok;
}

bool Container::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setInt(kCountKey, count());
  Iterator* it = const_cast<Container*>(this)->newIterator();
  if (!it) return isEmpty();
  while (!it->done())
    if (Object* e = it->next()) list.queueObject(kItemsKey, e, Attributes::kNone);
  it->release();
  return true;
}

bool Container::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  owns_ |= kOwnsElements;
  bool ok = true;
  while (IObject* ref = list.unqueueReference(kItemsKey)) {
    Object* object = unknownCast<Object>(ref);
    if (!object || !add(object)) {
      // Not ours to keep: give the queue's reference back rather than leak it.
      ref->release();
      ok = false;
    }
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
    result.clear();
    if (arg.isObject()) {
      result.setObject(objectInterfaceOf(findEqual(unknownCast<Object>(arg.asObject()))));
      return true;
    }
    String text;
    arg.toString(text);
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
    Iterator* inner = newIterator();
    if (!inner) return true;
    auto* holder = new HoldingIterator(this, inner);
    result.setObject(objectInterfaceOf(holder));
    result.share();
    holder->release();
    return true;
  }
  return Object::invokeMethod(result, message);
}
