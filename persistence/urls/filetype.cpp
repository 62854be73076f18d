/*
 * Converts file type records between the framework's strings and the UTF-8 texts of the system
 * library, field by field, with the two codes copied unchanged.
 */
#include "persistence/urls/filetype.h"

#include "core/text/utf8.h"
#include "platform/system/files/ifiletyperegistry.h"

namespace {
String text(const std::string& s) {
  String out;
  fromUtf8(s, out);
  return out;
}
}  // namespace

// Afterwards isUnknown answers true, the state in which Url::getFileType looks the type up again.
void FileType::clear() {
  description.clear();
  extension.clear();
  mimeType.clear();
  macType = 0;
  macCreator = 0;
}

FileType FileType::fromInfo(const FileTypeInfo& info) {
  FileType t;
  t.description = text(info.description);
  t.extension = text(info.extension);
  t.mimeType = text(info.mimeType);
  t.macType = info.macType;
  t.macCreator = info.macCreator;
  return t;
}

void FileType::toInfo(FileTypeInfo& info) const {
  info.description = toUtf8(description);
  info.extension = toUtf8(extension);
  info.mimeType = toUtf8(mimeType);
  info.macType = macType;
  info.macCreator = macCreator;
}
