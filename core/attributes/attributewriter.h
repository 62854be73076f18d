#pragma once
// Typed writes of an attribute list, for every class that reaches a list
// through getAttributeList(). Each answers the list's setAttribute result.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"

class IAttributeList;
class IObject;

class AttributeWriter {
 public:
  /// The list the writes go to (lent).
  virtual IAttributeList* getAttributeList() const = 0;

  bool setInt64(const CString& name, int64_t value);
  /// Sign-extended, then setInt64.
  bool setInt(const CString& name, int32_t value);
  /// The list holds its own reference to the text.
  bool setString(const CString& name, const String& value);
  /// Converted from 8-bit "ASCI" text, then setString.
  bool setCString(const CString& name, const CString& value);
  bool setText(const CString& name, const char* value);
  /// An object value with the caller's value flags (see IAttributeList).
  bool setObject(const CString& name, IObject* object, int32_t flags);

  /// Takes the oldest value of the queue under name. When it is an object
  /// the caller receives it with the reference the queue held; null for
  /// anything else (a non-object value is consumed).
  [[nodiscard]] ObjectReference<IObject> unqueueReference(const CString& name);

 protected:
  ~AttributeWriter() = default;
};
