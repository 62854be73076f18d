#pragma once
// The description of a kind of file: display name, extension, MIME type and
// the two four-character codes of older desktop systems.

#include <cstdint>

#include "core/text/string.h"

struct FileTypeInfo;

class FileType {
 public:
  String description;  ///< display name of the type
  String extension;    ///< without the dot
  String mimeType;
  uint32_t macType = 0;     ///< four-character type code, 0 when none
  uint32_t macCreator = 0;  ///< four-character creator code, 0 when none

  /// Empty texts and both codes 0.
  void clear();
  /// True when extension, MIME type and type code are all empty (the state
  /// in which a url fills its cached type on demand).
  bool isUnknown() const { return extension.isEmpty() && mimeType.isEmpty() && macType == 0; }

  /// The system library's record of a type (texts as UTF-8).
  static FileType fromInfo(const FileTypeInfo& info);
  void toInfo(FileTypeInfo& info) const;
};
