#pragma once
// One resource of a package: an identifier, a text and an object.

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"

class PackageResource : public Object {
  DECLARE_CLASS(PackageResource, Object)
 public:
  /// Empty identifier and text, no object.
  PackageResource() = default;
  /// Copies of id and text, no object.
  PackageResource(const CString& id, const String& text) : id_(id), text_(text) {}
  /// Copies id and text and shares the object (one more reference).
  PackageResource(const PackageResource& other);

  const CString& getId() const { return id_; }
  const String& getText() const { return text_; }
  /// The object (lent), or null.
  IUnknown* getObject() const { return object_.get(); }
  /// Holds object (retained; null allowed), releasing the previous one.
  void setObject(IUnknown* object);

 private:
  CString id_;
  String text_;
  ObjectReference<IUnknown> object_;
};
