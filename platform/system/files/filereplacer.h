#pragma once
// Replaces the contents of a file so that a crash or a failure at any moment
// leaves either the old file or the whole new one, never a missing or
// half-written file.
//
// Steps: the bytes go into a temporary file in the target's folder (any old
// entry of that name is removed first, and the new one is created
// exclusively, never through a link), which is written completely, flushed
// to the disk and closed; then one rename puts it in the target's place. Any
// failing step removes the temporary file and leaves the target as it was.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/system/files/filelocation.h"

class FileReplacer {
 public:
  /// The system calls the replacer makes, replaceable by tests that make a
  /// step fail. Each behaves as its POSIX namesake.
  struct Operations {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
  };

  /// Writes size bytes at data into the file target (a "file" location) by
  /// way of the temporary file tempName (a plain name) in its folder. True
  /// when the target now holds exactly those bytes; false (target unchanged,
  /// no temporary file left) otherwise.
  [[nodiscard]] static bool replace(const FileLocation& target, const char* tempName, const void* data, size_t size);

  /// The operations in use (the POSIX ones unless a test set others).
  static const Operations& getOperations();
  /// Installs operations (lent; must outlive their use); null restores the
  /// POSIX ones.
  static void setOperations(const Operations* operations);
};
