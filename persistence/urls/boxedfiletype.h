#pragma once
// A FileType carried as a framework object (archives, lists of types).

#include "core/object/object.h"
#include "persistence/urls/filetype.h"

namespace Boxed {

class FileType : public Object {
  DECLARE_CLASS(FileType, Object)
 public:
  /// A cleared record.
  FileType() = default;
  explicit FileType(const ::FileType& type) : type_(type) {}
  FileType(const FileType& other) = default;

  const ::FileType& getFileType() const { return type_; }
  void setFileType(const ::FileType& type) { type_ = type; }

  /// Another boxed type: the extensions are equal ignoring case; anything
  /// else: identity.
  bool equals(const Object& other) const override;
  /// "description", "extension", "mimeType" (empty when missing), "macType",
  /// "macCreator" (0 when missing); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Writes each text only when not empty and each code only when not 0; true.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The description; true.
  bool toString(::String& out, int32_t flags = 0) const override;
  /// The extension's hash without its sign bit, modulo size; 0 when size <= 0.
  int32_t hash(int32_t size) const override;

 private:
  ::FileType type_;
};

}  // namespace Boxed
