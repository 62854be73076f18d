#pragma once
// A file described by its name alone (no location).

#include "core/object/object.h"
#include "persistence/files/ifiledescriptor.h"

class FileDescriptor : public Object, public IFileDescriptor {
  DECLARE_CLASS(FileDescriptor, Object)
 public:
  /// An empty name.
  FileDescriptor() = default;
  explicit FileDescriptor(const String& name) : name_(name) {}
  FileDescriptor(const FileDescriptor& other) : Object(other), IFileDescriptor(), name_(other.name_) {}

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  const String& getName() const { return name_; }
  void setName(const String& name) { name_ = name; }

  /// The name cut before its last "." unless that "." is its first
  /// character (".profile" stays ".profile").
  bool getTitle(String& out) const override;
  bool getFileName(String& out) const override;
  /// The extension is the text after the last "." (also when it is the
  /// first character: ".profile" has the extension "profile").
  bool getFileType(FileType& out) const override;
  bool getReserved(IUnknown*) const override { return false; }

 private:
  String name_;
};
