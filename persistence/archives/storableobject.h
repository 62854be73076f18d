#pragma once
// The base of objects kept as XML files of their own (the file filter is
// one). The document is an XML archive document whose root element is named
// after the object's class (persistent name, else name); what the object
// writes is what its save puts into the root list.
//
// Scripting: "saveToFile"(url) and "loadFromFile"(url) answer a bool.
// Saving builds the whole document first and replaces the file through
// a temporary file of its own beside it (see FileReplacer) with one rename, so a failed save leaves the old
// file as it was.

#include <vector>

#include "core/object/object.h"
#include "persistence/archives/istorable.h"

class IUrl;

class StorableObject : public Object, public IStorable {
  DECLARE_CLASS(StorableObject, Object)
 public:
  StorableObject() = default;
  StorableObject(const StorableObject& other) : Object(other), IStorable() {}

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IStorable
  /// The system's type of XML documents; true.
  bool getFileType(FileType& out) override;
  /// An XML archive (flags 0) over stream saves this object under its class
  /// name. False for a null stream, a failed save or a failed write.
  [[nodiscard]] bool saveToStream(IStream* stream) override;
  /// The same for loading; false (object unchanged) for a document that does
  /// not parse or whose root element has another name.
  [[nodiscard]] bool loadFromStream(IStream* stream) override;

  /// Opens url for reading and loads from it; false when it cannot be opened.
  [[nodiscard]] bool loadFromFile(const IUrl& url);
  /// Saves to the file of url (a local file; its folder must exist),
  /// replacing it whole. False, with the old file kept and no temporary file
  /// left, when the object cannot be saved or the file cannot be written.
  [[nodiscard]] bool saveToFile(const IUrl& url);

  bool invokeMethod(Variant& result, IMessage& message) override;

 protected:
  /// The classes that elements of this object's document may be made as
  /// when it loads (see XmlArchive::setObjectClasses). Base: none.
  virtual std::vector<const ClassInfo*> getElementClasses() const { return {}; }
};
