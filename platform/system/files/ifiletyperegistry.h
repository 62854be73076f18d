#pragma once
// The file-type registry of the system library: file types by extension.

#include <cstdint>
#include <string>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

/// A registered file type (UTF-8 texts).
struct FileTypeInfo {
  std::string description;  ///< display name
  std::string extension;    ///< without the dot
  std::string mimeType;
  uint32_t macType = 0;  ///< four-character code, 0 when none
  uint32_t macCreator = 0;
};

/// Codes of the types every registry knows without registration.
enum FileTypeCode : int32_t {
  kHtmlFileType = 3,  ///< "HTML Document", "html", "text/html"
  kTextFileType = 4,  ///< "Text File", "txt", "text/plain"
};

class IFileTypeRegistry : public IUnknown {
 public:
  static constexpr UID iid{0x1D7E4A62, 0x93B5, 0x4C0F, 0xA8, 0x2E, 0x67, 0x0B, 0xF3, 0x14, 0xC9, 0x58};

  /// Registers a type, replacing one registered before for the same extension
  /// (compared ignoring ASCII case). kInvalidArgument for an empty extension.
  virtual tresult registerFileType(const FileTypeInfo& type) = 0;
  /// The type of an extension (ignoring ASCII case; null counts as ""); false
  /// (out untouched) when none is registered.
  virtual bool getFileTypeByExtension(const char* extension, FileTypeInfo& out) const = 0;
  /// The type of the file a location names, by the extension of its last
  /// path component; false for a folder, a name without extension or an
  /// unregistered one.
  virtual bool getFileTypeByLocation(const FileLocation& location, FileTypeInfo& out) const = 0;
  /// The type of a FileTypeCode; false (out untouched) for any other code.
  virtual bool getFileTypeByCode(int32_t code, FileTypeInfo& out) const = 0;

 protected:
  ~IFileTypeRegistry() = default;
};
