#pragma once
// The resources compiled into the program (the files of the source tree's
// resources/ folder, named by their path below it, e.g. "default.theme" or
// "theme/logo.png"). The build generates the table into the resources
// library (see cmake/EmbedResources.cmake), whose registration installs it
// here; until then the program has no resources.

#include <cstdint>
#include <string_view>

struct EmbeddedResource {
  const char* name;           ///< "/"-separated, no leading "/"
  const unsigned char* data;  ///< size bytes, followed by a NUL byte
  uint32_t size;
};

class ResourceTable {
 public:
  /// Makes table (count entries sorted by name, lent for the process) the
  /// program's resources, replacing those installed before. Null or a count
  /// below 1 leaves the program without resources.
  static void install(const EmbeddedResource* table, int32_t count);

  /// The resource of that exact name (case-sensitive), or null. Lent, for the
  /// process.
  static const EmbeddedResource* find(std::string_view name);
  /// True when some resource lies below the folder name ("" is the top).
  static bool hasFolder(std::string_view name);
  static int32_t count();
  /// The resource at index 0..count-1 (sorted by name), or null.
  static const EmbeddedResource* at(int32_t index);
};
