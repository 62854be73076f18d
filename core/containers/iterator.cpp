/*
 * Gives every iterator two outer faces over the same virtual methods: IIterator for native callers
 * and named methods for scripts. Both share one position, so a script's "next" also advances what
 * nextObject answers.
 */
#include "core/containers/iterator.h"

#include "core/signals/message.h"
#include "core/values/variant.h"

namespace {
// The names must match the ids tested in invokeMethod; the null row ends the table.
const MethodRow kIteratorMethods[] = {{"done", nullptr, "bool"},       {"first", nullptr, nullptr},
                                      {"last", nullptr, nullptr},      {"next", nullptr, "Object"},
                                      {"previous", nullptr, "Object"}, {nullptr, nullptr, nullptr}};
}  // namespace

DEFINE_CLASS_ABSTRACT(Iterator, Object, "Iterator", .methods = kIteratorMethods);

tresult Iterator::queryInterface(const UID& iid, void** out) {
  return provideInterface<IIterator>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

IUnknown* Iterator::nextObject() { return objectInterfaceOf(next()); }

bool Iterator::invokeMethod(Variant& result, IMessage& message) {
  const CString& id = message.getID();
  if (id == "done") {
    result = done();
    return true;
  }
  if (id == "first") {
    // Moves the position and leaves result as it was, matching the null return type in the table.
    first();
    return true;
  }
  if (id == "last") {
    last();
    return true;
  }
  if (id == "next") {
    result.setObject(objectInterfaceOf(next()));
    return true;
  }
  if (id == "previous") {
    result.setObject(objectInterfaceOf(previous()));
    return true;
  }
  return Object::invokeMethod(result, message);
}
