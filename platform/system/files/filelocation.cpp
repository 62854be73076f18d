/*
 * Turns locations into POSIX paths and back by string work alone: the disk is never asked, and dot
 * segments or links inside a path stay unresolved.
 */
#include "platform/system/files/filelocation.h"

namespace {
bool isRelativePath(std::string_view p) { return p == "." || p == ".." || p.starts_with("./") || p.starts_with("../"); }
}  // namespace

bool FileLocation::toPosixPath(std::string& out) const {
  if (!isFile() || (!host.empty() && host != "localhost") || path.empty()) return false;
  if (path.find('\0') != std::string::npos) return false;
  if (isRelativePath(path) || path.front() == '/')
    out = path;
  else
    out = "/" + path;
  return true;
}

FileLocation FileLocation::fromPosixPath(std::string_view posix, bool folder) {
  FileLocation l;
  l.protocol = "file";
  l.folder = folder;
  // "/a/b/" becomes "a/b", which toPosixPath turns into "/a/b"; "./a" keeps its dot and so stays
  // relative both ways.
  if (posix.starts_with('/')) posix.remove_prefix(1);
  if (posix.size() > 1 && posix.ends_with('/')) posix.remove_suffix(1);
  l.path = posix;
  return l;
}

std::string_view FileLocation::name() const {
  std::string_view p = path;
  size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}
