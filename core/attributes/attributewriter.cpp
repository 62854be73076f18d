/*
 * Typed setters wrap a value in a Variant and pass it to the list from getAttributeList(), which
 * must not be null here. Plain text goes down one path: setText to setCString to setString.
 * unqueueReference works the other way and takes an object off a queue.
 */
#include "core/attributes/attributewriter.h"

#include "core/attributes/iattributelist.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"

bool AttributeWriter::setInt64(const CString& name, int64_t value) {
  return getAttributeList()->setAttribute(name, Variant(value), 0);
}

bool AttributeWriter::setInt(const CString& name, int32_t value) { return setInt64(name, value); }

bool AttributeWriter::setString(const CString& name, const String& value) {
  Variant v;
  v.setString(value);
  return getAttributeList()->setAttribute(name, v, 0);
}

bool AttributeWriter::setCString(const CString& name, const CString& value) {
  return setString(name, String(value.str(), TextEncoding::ASCII));
}

bool AttributeWriter::setText(const CString& name, const char* value) { return setCString(name, CString(value)); }

bool AttributeWriter::setObject(const CString& name, IObject* object, int32_t flags) {
  Variant v;
  v.setObject(object);
  return getAttributeList()->setAttribute(name, v, flags);
}

ObjectReference<IObject> AttributeWriter::unqueueReference(const CString& name) {
  UnqueuedValue value;
  if (!getAttributeList()->unqueueAttribute(name, value)) return nullptr;
  // takeObject() gives a temporary that owns its reference until this statement ends, and
  // queryReference asks it for IObject. An object without that interface gives null, yet has left
  // the queue.
  return queryReference<IObject>(value.takeObject().get());
}
