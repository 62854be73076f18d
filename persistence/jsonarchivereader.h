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
#include <string_view>
#include <unordered_set>

#include "core/object.h"
#include "core/portable/vector.h"
#include "persistence/jsonarchive.h"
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
  int32_t retain() override { return Object::retain(); }
  int32_t release() override { return Object::release(); }

  // IAttributeHandler: each answers false only when memory runs out.
  bool beginObject(const IString& name) override;
  bool endObject(const IString& name) override;
  bool beginArray(const IString& name) override;
  bool endArray(const IString& name) override;
  bool setValue(const char* name, const VariantValue& value) override;
  bool setValue(const IString& name, const VariantValue& value) override;

 private:
  /// The names of a list this reader made, once it is long enough for
  /// that to pay (views of the attributes' own names).
  using NameIndex = std::unordered_set<std::string_view>;

  struct Entry {
    bool isObject = true;
    Attributes* list = nullptr;       // when isObject
    AttributeQueue* queue = nullptr;  // otherwise
    bool madeHere = false;            // a list this reader made (not the target)
    NameIndex* names = nullptr;       // owned; see addMember
  };
  static constexpr int32_t kStackGrowthStep = 5;
  /// Members a made list takes by plain setAttribute before it gets an index.
  static constexpr int32_t kIndexFrom = 16;
  /// Most typed objects that are refused with a warning of their own.
  static constexpr int32_t kMaxWarnings = 8;

  /// Adds a new container under name (8-bit) to the top container, or to
  /// the target when the stack is empty, and opens it.
  bool open(bool isObject, const char* name);
  bool close();
  /// setAttribute of a member on the top list. A list this reader made
  /// holds only what the input put there, so once its names are indexed a
  /// name missing from the index is new and is appended without the list's
  /// linear search; a repeated name still replaces the earlier value.
  bool addMember(const char* name, const Variant& value, int32_t flags);
  void finishList(Attributes& list, int32_t depth);
  /// The object that list describes, loaded (count 1), or null when the
  /// list names no class, a class that may not or cannot be created, or the
  /// object's load fails.
  Object* recreate(Attributes& list);

  Core::Vector<Entry> stack_;
  Entry* top_ = nullptr;
  Attributes* target_;
  JsonArchive* archive_;
  int32_t refused_ = 0;
};
