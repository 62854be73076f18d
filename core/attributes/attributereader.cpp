/*
 * Fetches each value as a Variant through getAttributeList() and converts it according to its
 * kind. getCString builds on getString, so both start from the same text form.
 */
#include "core/attributes/attributereader.h"

#include "core/attributes/iattributelist.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"

int64_t AttributeReader::getInt64(const CString& name) const {
  Variant v;
  getAttributeList()->getAttribute(v, name);
  return v.isNumeric() ? v.asInt64() : 0;
}

String AttributeReader::getString(const CString& name) const {
  Variant v;
  String text;
  if (getAttributeList()->getAttribute(v, name)) v.toString(text);
  return text;
}

void AttributeReader::getCString(const CString& name, CString& out) const {
  String text = getString(name);
  out = text.isEmpty() ? CString() : CString(text, TextEncoding::ASCII);
}

bool AttributeReader::getFloat(const CString& name, float& out) const {
  Variant v;
  if (!getAttributeList()->getAttribute(v, name)) return false;
  // A text or an object still answers true, with 0.0 in out: the result tells that the name
  // exists, not that its value was a number.
  out = v.isNumeric() ? static_cast<float>(v.asDouble()) : 0.0f;
  return true;
}

IObject* AttributeReader::getObject(const CString& name) const {
  Variant v;
  if (!getAttributeList()->getAttribute(v, name) || !v.isObject()) return nullptr;
  // Values hold an object's IObject; ask rather than assume for foreign ones.
  // Lent: the list (or its owner) keeps the object.
  return queryReference<IObject>(v.asObject()).get();
}
