#pragma once
// The system library's file system on Linux: local files through POSIX
// paths, the program's own resources through the resource table.

#include "platform/system/files/ifilesystem.h"

class FileSystem final : public IFileSystem {
 public:
  /// The process's file system (never destroyed).
  static FileSystem& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  [[nodiscard]] IStream* openStream(const FileLocation& location, int32_t mode) override;
  bool fileExists(const FileLocation& location) override;
  [[nodiscard]] bool removeFile(const FileLocation& location, int32_t mode) override;
  [[nodiscard]] bool removeFolder(const FileLocation& location, int32_t mode) override;
  [[nodiscard]] bool renameFile(const FileLocation& location, const char* newName, int32_t mode) override;
  [[nodiscard]] bool moveFile(const FileLocation& destination, const FileLocation& source, int32_t mode,
                              void* reserved) override;
  [[nodiscard]] bool copyFile(const FileLocation& destination, const FileLocation& source, int32_t mode,
                              void* reserved) override;
  bool isCaseSensitive() override { return true; }
  [[nodiscard]] bool createFolder(const FileLocation& location) override;
  [[nodiscard]] IFileIterator* newIterator(const FileLocation& folder, int32_t mode) override;

  /// True for a name that may stand alone in a folder: not empty, not "." or
  /// "..", without "/" or NUL, at most 255 bytes.
  static bool isPlainName(std::string_view name);

 private:
  FileSystem() = default;
};
