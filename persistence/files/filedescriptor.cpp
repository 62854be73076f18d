/*
 * Derives a title and a file type from a bare name by splitting it at the last dot, without
 * looking at any file.
 */
#include "persistence/files/filedescriptor.h"

#include "core/text/utf8.h"
#include "platform/system/files/filelibrary.h"

DEFINE_CLASS(FileDescriptor, Object, "FileDescriptor");

tresult FileDescriptor::queryInterface(const UID& iid, void** out) {
  return provideInterface<IFileDescriptor>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool FileDescriptor::getTitle(String& out) const {
  int32_t dot = name_.find(String(u"."), kStringFromEnd);
  // "a.tar.gz" gives "a.tar"; a dot at index 0 or no dot at all keeps the whole name.
  out = dot > 0 ? name_.subString(0, dot) : name_;
  return !out.isEmpty();
}

bool FileDescriptor::getFileName(String& out) const {
  out = name_;
  return true;
}

bool FileDescriptor::getFileType(FileType& out) const {
  int32_t dot = name_.find(String(u"."), kStringFromEnd);
  if (dot < 0) return false;
  String extension = name_.subString(dot + 1);
  // A name ending in a dot, such as "readme.", has no extension, and out stays untouched.
  if (extension.isEmpty()) return false;
  FileTypeInfo info;
  if (GetFileTypeRegistry()->getFileTypeByExtension(toUtf8(extension).c_str(), info)) {
    out = FileType::fromInfo(info);
  } else {
    FileType t;
    t.extension = extension;
    out = t;
  }
  return true;
}
