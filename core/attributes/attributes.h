#pragma once
// The framework's ordered list of named values: the in-memory form of
// archives, settings, protocol messages and copied speaker settings.
//
// Ownership: the list owns its Attribute objects (released on
// removeAttribute, removeAll and destruction); each attribute owns its value
// or only points at it (see IAttributeList for the value flags). Names are
// compared byte for byte, case-sensitively. A short list finds a name by
// scanning it; from kIndexThreshold attributes on, through a hash index, so
// that filling a list from outside input stays linear in its length. The
// names of attributes in a list must not change (Attribute::load renames
// only attributes of its own). Everything runs on one thread.
//
// Besides the attribute-list interface and the typed helpers of the reader
// and writer, a list turns containers of objects into queues of values and
// back (queueObjects, saveObjects, loadObjects, ...), always through a
// Storage without archive.

#include <cstdint>

#include "base/containers/vector.h"
#include "core/attributes/attribute.h"
#include "core/attributes/attributeindex.h"
#include "core/attributes/attributereader.h"
#include "core/attributes/attributewriter.h"
#include "core/attributes/iattributelist.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"

class AttributeQueue;
class Container;
class Iterator;

class Attributes : public Object, public IAttributeList, public AttributeReader, public AttributeWriter {
  DECLARE_CLASS(Attributes, Object)
 public:
  static constexpr int32_t kGrowthStep = 10;
  /// From this many attributes on, names are found through the index.
  static constexpr int32_t kIndexThreshold = 16;

  Attributes() : items_(kGrowthStep) {}
  /// Deep copy: a clone of every attribute, in order (owned objects, nested
  /// lists and queues included, are cloned; weak references stay weak).
  Attributes(const Attributes& other);
  ~Attributes() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // AttributeReader / AttributeWriter
  IAttributeList* getAttributeList() const override { return const_cast<Attributes*>(this); }
  using AttributeReader::getString;

  // IAttributeList
  [[nodiscard]] tresult createInstance(const UID& classId, const UID& interfaceId, void** out) override;
  bool isEmpty() const override { return items_.isEmpty(); }
  int32_t countAttributes() const override { return items_.count(); }
  bool getAttributeName(CString& out, int32_t index) const override;
  bool getAttributeValue(Variant& out, int32_t index) const override;
  bool setAttribute(const CString& name, const Variant& value, int32_t flags) override;
  bool getAttribute(Variant& out, const CString& name) const override;
  bool queueAttribute(const CString& name, const Variant& value, int32_t flags) override;
  [[nodiscard]] bool unqueueAttribute(const CString& name, UnqueuedValue& out) override;
  bool contains(const CString& name) const override { return lookup(name) != nullptr; }
  bool removeAttribute(const CString& name) override;
  void removeAll() override;
  void copyFrom(IAttributeList* other) override;
  void addFrom(IAttributeList* other, IAttributeFilter* filter) override;

  /// The first attribute named name (lent), null when missing.
  Attribute* lookup(const CString& name) const;
  /// The attribute at index (lent), null outside 0..count-1.
  Attribute* at(int32_t index) const { return items_.at(index); }

  /// Rewrites name in place for use as an attribute name: every byte that is
  /// not an ASCII letter or digit becomes '_' (the length stays).
  virtual void makeValidName(CString& name) const;

  /// The value of name when it is an Attributes (or subclass); lent, null
  /// otherwise.
  Attributes* getAttributes(const CString& name) const;
  /// The value of name when it is an AttributeQueue; lent, null otherwise.
  AttributeQueue* getQueue(const CString& name) const;
  /// An object value: its toString (flags 0) and that result; a text: the
  /// text; a number: its text form, true. False when missing.
  bool getString(const CString& name, String& out) const;

  // --- objects in queues ---
  /// queueAttribute of object as a value that does not own it, with flags.
  bool queueObject(const CString& name, Object* object, int32_t flags);
  /// The next queued object of class cls (or a subclass), taken out of the
  /// queue. Objects of other classes are dropped from the front of the
  /// queue; a value that is no object ends the call (consumed too). Null when
  /// nothing fits.
  [[nodiscard]] ObjectReference<Object> unqueueObject(const CString& name, const ClassInfo* cls);
  /// Appends every element of objects to the queue under name, shared.
  [[nodiscard]] bool queueObjects(const CString& name, const Container* objects);
  /// Saves each element into a new list and queues the lists under name.
  /// False when an element fails to save; nothing is queued then.
  [[nodiscard]] bool saveObjects(const CString& name, const Container* objects);
  /// Creates one object of cls per list queued under name, loads it and adds
  /// it to target (which then owns its elements). The queue is consumed.
  /// False when an entry is no list, when an object cannot be made, loaded
  /// or added, or when name holds something other than a queue; what loaded
  /// before stays in target. A missing name loads nothing and answers true.
  [[nodiscard]] bool loadObjects(const CString& name, Container* target, const ClassInfo* cls);
  /// Stores object under name as its saved attributes, or (storeClone) as a
  /// clone of itself; false when its save fails.
  [[nodiscard]] bool storeObject(const CString& name, const Object* object, bool storeClone);
  /// Loads object from what storeObject stored; false for a missing name,
  /// a value of an unrelated class or a failed load.
  [[nodiscard]] bool restoreObject(const CString& name, Object* object) const;
  /// A new iterator over the queue under name, null when there is none. For cls = Attribute's class it yields the
  /// queue's entries; for another class it yields each entry's object value when it is of that class, null for other
  /// entries. Never changes the queue, which must outlive the iterator.
  [[nodiscard]] ObjectReference<Iterator> newQueueIterator(const CString& name, const ClassInfo* cls) const;

  // --- persistence: the storage's list and this one exchange clones ---
  [[nodiscard]] bool save(Storage& storage) const override;
  [[nodiscard]] bool load(const Storage& storage) override;

  // --- scripting: every attribute is a property; methods "countAttributes",
  // "getAttributeName", "getAttributeValue", "getAttribute", "setAttribute"
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

 protected:
  /// Appends a clone of every attribute of other; false when memory ran out.
  [[nodiscard]] bool appendClones(const Attributes& other);

 private:
  /// lookup of name (NUL-terminated) whose Attribute::hashName is hash.
  Attribute* find(const char* name, uint32_t hash) const;
  /// The queue under name, made (replacing a non-queue value in place) when
  /// missing; lent, null when it could not be stored.
  AttributeQueue* makeQueue(const CString& name);

  Core::Vector<Attribute*> items_;
  /// Built on the first lookup once the list is long; dropped when an
  /// attribute goes (and then built again when needed).
  mutable AttributeIndex index_;
};
