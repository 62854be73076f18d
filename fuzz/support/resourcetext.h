// The text of a file compiled into the program (resources/), for seeds made
// from the files the application ships.
#pragma once

#include <string>

#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "resources/resourceslibrary.h"

// The whole resource at `path` (below resources/), "" when it is missing.
inline std::string resourceText(const char* path) {
  ResourcesLibrary::registerLibrary();
  FileLocation location;
  location.protocol = "resource";
  location.path = path;
  IStream* stream = GetFileSystem()->openStream(location, kOpenRead);
  std::string text;
  if (!stream) return text;
  char buffer[8192];
  for (int32_t n; (n = stream->read(buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  stream->release();
  return text;
}
