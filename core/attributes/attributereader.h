#pragma once
// Typed reads of an attribute list, for every class that reaches a list
// through getAttributeList(). Reads never create anything; a missing name
// gives 0, false, null or empty text as listed.

#include <cstdint>

#include "core/text/cstring.h"
#include "core/text/string.h"

class IAttributeList;
class IObject;

class AttributeReader {
 public:
  /// The list the reads go to (lent).
  virtual IAttributeList* getAttributeList() const = 0;

  /// The integer value; a double truncated toward zero; 0 for other kinds
  /// and missing names.
  int64_t getInt64(const CString& name) const;
  /// The value's text form; empty when missing.
  String getString(const CString& name) const;
  /// The text form as 8-bit "ASCI" text; empty when missing.
  void getCString(const CString& name, CString& out) const;
  /// A double narrowed, an integer converted, 0.0 for other kinds; false
  /// (out unchanged) only when missing.
  bool getFloat(const CString& name, float& out) const;
  /// The object of an object value (lent: the list keeps its reference, or
  /// only points at it when it was stored without one); null otherwise.
  IObject* getObject(const CString& name) const;

 protected:
  ~AttributeReader() = default;
};
