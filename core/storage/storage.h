#pragma once
// What an object's save and load see: the attribute list to fill or read, and
// the archive (mode, context, flags) on whose behalf it happens, if any.
//
// Built on the stack around an existing list for one save or load call and
// destroyed at once. Borrows both the list and the archive.

#include "core/object/object.h"

class Archive;
class Attributes;

class Storage : public Object {
  DECLARE_CLASS_ABSTRACT(Storage, Object)
 public:
  /// list and archive are lent and must outlive the storage; archive may be
  /// null (objects then save and load as for an archive without mode or
  /// context).
  explicit Storage(Attributes& list, Archive* archive = nullptr) : attributes_(&list), archive_(archive) {}
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  /// The list (lent).
  Attributes& getAttributes() const { return *attributes_; }
  /// The archive (lent), or null.
  Archive* getArchive() const { return archive_; }

 private:
  Attributes* attributes_;
  Archive* archive_;
};
