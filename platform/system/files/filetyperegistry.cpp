/*
 * Keeps registered file types in one list and finds them by a linear scan on the extension.
 * Registration and lookup compare with the same case-blind test, so "TXT" and "txt" share one
 * entry and the later registration wins. A lookup by location is reduced to a lookup by extension,
 * while a lookup by code answers from fixed values and never reads the list.
 */
#include "platform/system/files/filetyperegistry.h"

#include <strings.h>

FileTypeRegistry& FileTypeRegistry::instance() {
  static FileTypeRegistry* registry = new FileTypeRegistry;
  return *registry;
}

tresult FileTypeRegistry::queryInterface(const UID& iid, void** out) {
  return lendInterface<IFileTypeRegistry>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

tresult FileTypeRegistry::registerFileType(const FileTypeInfo& type) {
  if (type.extension.empty()) return kInvalidArgument;
  for (FileTypeInfo& t : types_) {
    if (strcasecmp(t.extension.c_str(), type.extension.c_str()) == 0) {
      t = type;
      return kResultOk;
    }
  }
  types_.push_back(type);
  return kResultOk;
}

bool FileTypeRegistry::getFileTypeByExtension(const char* extension, FileTypeInfo& out) const {
  if (!extension || !*extension) return false;
  for (const FileTypeInfo& t : types_) {
    if (strcasecmp(t.extension.c_str(), extension) == 0) {
      out = t;
      return true;
    }
  }
  return false;
}

bool FileTypeRegistry::getFileTypeByLocation(const FileLocation& location, FileTypeInfo& out) const {
  if (location.folder) return false;
  std::string_view name = location.name();
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // Only the text after the last dot counts: "a.tar.gz" asks for "gz", and "name." asks for "",
  // which the extension lookup refuses. The copy into a string supplies the terminating NUL that a
  // view lacks.
  return getFileTypeByExtension(std::string(name.substr(dot + 1)).c_str(), out);
}

bool FileTypeRegistry::getFileTypeByCode(int32_t code, FileTypeInfo& out) const {
  constexpr uint32_t kText = 0x54455854;  // 'TEXT'
  switch (code) {
    case kHtmlFileType:
      out = {"HTML Document", "html", "text/html", kText, 0};
      return true;
    case kTextFileType:
      out = {"Text File", "txt", "text/plain", kText, 0};
      return true;
    default:
      return false;
  }
}
