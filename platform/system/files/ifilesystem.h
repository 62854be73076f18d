#pragma once
// The file system of the system library: streams on locations, existence,
// removal, renaming, moving, copying, listing and creating folders. Local
// files are reached through "file" locations, the resources compiled into
// the program through "resource" locations (read only).
//
// Every operation is a single request; nothing is kept open besides the
// streams handed out. Failures answer false or null and change nothing
// (a failed recursive removal or folder copy may have done part of its work).

#include <cstdint>
#include <string>

#include "platform/system/files/filelocation.h"
#include "platform/text/istream.h"

/// Modes of IFileSystem::openStream.
enum FileOpenMode : int32_t {
  kOpenRead = 1,    ///< read an existing file
  kOpenWrite = 2,   ///< write: creates the file or empties an existing one
  kOpenCreate = 4,  ///< with kOpenRead|kOpenWrite: read and write, creating a missing file without emptying it
};

/// Mode bits of the remove operations.
enum FileRemoveMode : int32_t {
  kRemoveRecursive = 1,  ///< a folder goes with everything in it (links are removed, not followed)
  kRemoveAny = 2,        ///< accepted for callers that pass it; has no further meaning here
};

/// Mode bits of move and copy.
enum FileTransferMode : int32_t {
  kTransferOverwrite = 1,  ///< an existing destination file is replaced (never without this bit)
};

/// Walks the entries of one folder, sorted by name.
class IFileIterator : public IUnknown {
 public:
  static constexpr UID iid{0x52D0C7E4, 0x18A3, 0x4C59, 0x8B, 0x6E, 0x2F, 0x90, 0x71, 0xD4, 0xA5, 0x3C};
  /// The next entry: its name (UTF-8) and whether it is a folder. False after
  /// the last entry (outputs untouched).
  virtual bool next(std::string& name, bool& isFolder) = 0;

 protected:
  ~IFileIterator() = default;
};

/// Which entries IFileSystem::newIterator lists.
enum FileIteratorMode : int32_t {
  kIterateFiles = 1,
  kIterateFolders = 2,
  kIterateAll = 3,
};

class IFileSystem : public IUnknown {
 public:
  static constexpr UID iid{0x6A1F0B93, 0xC4E2, 0x47D8, 0x9E, 0x05, 0x3B, 0x7C, 0x12, 0xF8, 0x60, 0xAD};

  /// A new stream (count 1, the caller releases it) on a file, or null when
  /// it cannot be opened. Resources open for reading only. Only a regular
  /// file (or a link to one) is opened, and the open never waits: a FIFO, a
  /// device or a socket under the name answers null, said on the console,
  /// and a file opened for writing alone is emptied only after that check.
  [[nodiscard]] virtual IStream* openStream(const FileLocation& location, int32_t mode) = 0;
  /// True when the file or folder (or resource) is there; a folder location
  /// only when it names a folder.
  virtual bool fileExists(const FileLocation& location) = 0;
  /// Removes a file (not a folder). False when it is missing or cannot go.
  [[nodiscard]] virtual bool removeFile(const FileLocation& location, int32_t mode) = 0;
  /// Removes a folder: an empty one, or with kRemoveRecursive everything in it.
  [[nodiscard]] virtual bool removeFolder(const FileLocation& location, int32_t mode) = 0;
  /// Renames the file or folder within its folder. newName is a plain name
  /// (UTF-8): empty, ".", ".." or a name with "/" is refused, and so is an
  /// existing target.
  [[nodiscard]] virtual bool renameFile(const FileLocation& location, const char* newName, int32_t mode) = 0;
  /// Moves source to destination (its full new location); the destination's
  /// folder must exist. An existing destination is refused unless mode has
  /// kTransferOverwrite and both are files. reserved must be null.
  [[nodiscard]] virtual bool moveFile(const FileLocation& destination, const FileLocation& source, int32_t mode,
                                      void* reserved) = 0;
  /// Copies a file, or a folder with everything in it (links copied as
  /// links), to destination; as moveFile otherwise. Resources can be copied
  /// out to files. A folder is never copied into itself or below itself
  /// (false, nothing written).
  [[nodiscard]] virtual bool copyFile(const FileLocation& destination, const FileLocation& source, int32_t mode,
                                      void* reserved) = 0;
  /// False where file names differ only in case name different files; true here.
  virtual bool isCaseSensitive() = 0;
  /// Creates a folder and the folders above it; true when it exists afterwards.
  [[nodiscard]] virtual bool createFolder(const FileLocation& location) = 0;
  /// A new iterator (count 1) over a folder's entries, or null when the folder
  /// cannot be read. An entry is a folder or a file by what it leads to
  /// (links followed); one that is neither (a FIFO, a device, a socket, a
  /// dangling link) is never listed, and said on the console when mode asks
  /// for files.
  [[nodiscard]] virtual IFileIterator* newIterator(const FileLocation& folder, int32_t mode) = 0;

 protected:
  ~IFileSystem() = default;
};
