#pragma once
// The handler that builds an Attributes tree from the parse events of the
// text library's JSON and UBJSON parsers, for one load of a JsonArchive.
//
// Objects become nested Attributes lists and arrays AttributeQueues, owned
// by the tree (the reader's stack only points at the open ones). The
// top-level object fills the target itself; a top-level array becomes the
// target's attribute ""; values outside any container are dropped.
//
// When the reader dies and the archive's kTypedObjects flag is set, nested
// lists that name a class under "__typeid" are re-created as objects of that
// class, depth first, if the archive allows that class (see
// JsonArchive::setObjectClass). The reader has no class record and lives on
// the caller's stack; nothing retains it.

#include <cstdint>

#include "base/containers/vector.h"
#include "core/attributes/namecache.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "persistence/archives/jsonarchive.h"
#include "platform/text/iattributehandler.h"

class JsonArchive::Reader : public Object, public IAttributeHandler {
 public:
  /// Fills target for archive; both lent, and both must outlive the reader.
  Reader(Attributes& target, JsonArchive& archive);
  /// Re-creates typed objects in the target (see above).
  ~Reader() override;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IAttributeHandler: each answers false only when memory runs out.
  bool beginObject(const IString& name) override;
  bool endObject(const IString& name) override;
  bool beginArray(const IString& name) override;
  bool endArray(const IString& name) override;
  bool setValue(const char* name, const VariantValue& value) override;
  bool setValue(const IString& name, const VariantValue& value) override;

  // The same for a parser that builds the tree directly; names are UTF-8
  // (lent, NUL-terminated) and ignored inside arrays.
  /// Opens a new list under name in the open container.
  [[nodiscard]] bool openObject(const char* name) { return open(true, name); }
  /// Opens a new queue under name in the open container.
  [[nodiscard]] bool openArray(const char* name) { return open(false, name); }
  /// Closes the innermost open container; always true.
  bool close();
  /// Adds value (copied; an object value is shared) under name to the open
  /// container; dropped (true) when none is open.
  [[nodiscard]] bool addValue(const char* name, const Variant& value);

 private:
  struct Entry {
    bool isObject = true;
    Attributes* list = nullptr;       // when isObject
    AttributeQueue* queue = nullptr;  // otherwise
  };
  static constexpr int32_t kStackGrowthStep = 5;
  /// Most typed objects that are refused with a warning of their own.
  static constexpr int32_t kMaxWarnings = 8;

  /// Adds a new container under name (UTF-8) to the top container, or to
  /// the target when the stack is empty, and opens it.
  [[nodiscard]] bool open(bool isObject, const char* name);
  void finishList(Attributes& list, int32_t depth);
  /// The object that list describes, loaded, or null when the
  /// list names no class, a class that may not or cannot be created, or the
  /// object's load fails.
  ObjectReference<Object> recreate(Attributes& list);

  Core::Vector<Entry> stack_;
  /// Equal member names of the document share one buffer.
  NameCache names_;
  Entry* top_ = nullptr;
  Attributes* target_;
  JsonArchive* archive_;
  int32_t refused_ = 0;
};
