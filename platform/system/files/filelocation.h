#pragma once
// The location of a file, folder or built-in resource as the system library
// takes it: the parts of a url in UTF-8.
//
// "file" locations name the local file system: the path is the POSIX path
// without its leading "/" (relative paths begin with "./" or "../", or are
// "." or ".."). "resource" locations name a resource compiled into the
// program: the path is the resource name, the host the module identifier
// (empty for the program itself).

#include <string>
#include <string_view>

struct FileLocation {
  std::string protocol;  ///< "file" or "resource"
  std::string host;      ///< empty or "localhost" for local files
  std::string path;      ///< "/"-separated, without the "/" after the host
  bool folder = false;   ///< the location names a folder

  bool isFile() const { return protocol == "file"; }
  bool isResource() const { return protocol == "resource"; }

  /// The POSIX path of a "file" location: "/" + path, or the path itself when
  /// it is relative. False (out untouched) for another protocol, a host other
  /// than "" or "localhost", an empty path or a path holding a NUL.
  bool toPosixPath(std::string& out) const;
  /// A "file" location for a POSIX path (one leading "/" is dropped; a
  /// trailing "/" of a longer path is dropped too).
  static FileLocation fromPosixPath(std::string_view posix, bool folder);
  /// The last path component.
  std::string_view name() const;
};
