#pragma once
// A description of a file by its name: title, file name and file type.

#include "core/text/string.h"
#include "persistence/urls/filetype.h"
#include "platform/text/iunknown.h"

class IFileDescriptor : public IUnknown {
 public:
  static constexpr UID iid{0x03834D15, 0x8525, 0x4FB8, 0x84, 0xAB, 0x1A, 0x4D, 0x28, 0x94, 0xF8, 0xC7};

  /// The name without its extension; false when that is empty.
  virtual bool getTitle(String& out) const = 0;
  /// The name; true.
  virtual bool getFileName(String& out) const = 0;
  /// The registered type of the name's extension (or a type with only the
  /// extension set); false (out untouched) when the name has no extension.
  virtual bool getFileType(FileType& out) const = 0;
  /// Reserved; always false.
  virtual bool getReserved(IUnknown* argument) const = 0;

 protected:
  ~IFileDescriptor() = default;
};
