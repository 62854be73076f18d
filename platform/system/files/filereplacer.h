#pragma once
// Replaces the contents of a file so that a crash or a failure at any moment
// leaves either the old file or the whole new one, never a missing or
// half-written file.
//
// Steps: the bytes go into a temporary file in the target's folder, which is
// written completely, flushed to the disk and closed; then one rename puts
// it in the target's place. Any failing step removes the temporary file and
// leaves the target as it was.
//
// A target that is a symbolic link is written through: the file the link
// leads to (followed link by link, also when it does not exist yet) is
// replaced in its own folder, and the link stays a link.
//
// Every write has a temporary file of its own, hidden beside its target and
// named after it: ".<target name>.dovrin-control-tmp-<6 letters or digits>",
// created exclusively (never an existing entry, never through a link), so
// that processes and threads writing files of one folder at the same time
// never share one and no document can land in another's file. The folder
// may be shared with other programs (the configuration folder, a user's
// chosen folder): temporary files that a killed writer left behind are
// swept at each write, but only those of exactly that form for that
// target, regular files older than kStaleSeconds; a younger one may be
// another writer's at work and is left alone. Those of a target that is
// never written again (a start writes nothing; a file renamed or deleted)
// go by sweepLeftovers, which the program's own folders call at start.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system/files/filelocation.h"

class FileReplacer {
 public:
  /// A replacement written piece by piece, as bytes arrive: begin() makes
  /// the temporary file, write() adds to it, commit() puts it in the
  /// target's place. Owns its temporary file until commit; one that is not
  /// committed (abandon, destruction, any failing step) is removed and the
  /// target stays as it was.
  FileReplacer() = default;
  ~FileReplacer() { abandon(); }
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  /// Makes the temporary file for target (a "file" location); false (nothing
  /// made) when it cannot. A replacement already begun is abandoned first.
  [[nodiscard]] bool begin(const FileLocation& target);
  /// Adds size bytes to the new contents; false when no replacement is
  /// under way or a write fails (the replacement is abandoned then).
  [[nodiscard]] bool write(const void* data, size_t size);
  /// Puts the new contents in the target's place; true when the target now
  /// holds exactly the bytes written. Either way the replacement is over.
  [[nodiscard]] bool commit();
  /// Removes the temporary file of a replacement under way.
  void abandon();
  /// Whether a replacement is under way.
  bool isActive() const { return fd_ >= 0; }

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

  /// A temporary file older than this (in seconds) is a leftover.
  static constexpr int kStaleSeconds = 60;
  /// What follows ".<target name>." in a temporary file's name, before the
  /// six random letters or digits.
  static constexpr const char* kTemporaryTag = "dovrin-control-tmp-";
  /// The longest target name (in bytes) whose temporary file's name still
  /// fits the 255 bytes a file name may have; a longer one cannot be written.
  static constexpr size_t kMaxTargetNameBytes = 255 - (std::string_view(kTemporaryTag).size() + 8);

  /// Writes size bytes at data into the file target (a "file" location) by
  /// way of a temporary file beside it. True when the target now holds
  /// exactly those bytes; false (target unchanged, no temporary file of this
  /// write left) otherwise.
  [[nodiscard]] static bool replace(const FileLocation& target, const void* data, size_t size);

  /// Whether name (a plain file name) has the form of a temporary file of
  /// the target named targetName (a plain file name).
  static bool isTemporaryOf(const char* name, const char* targetName);

  /// Whether name (a plain file name) has the form of a temporary file of
  /// any target.
  static bool isTemporary(const char* name);

  /// Removes the stale temporary files of the target named targetName in
  /// folder (a POSIX path) as described above; answers how many went.
  static int sweepStale(const std::string& folder, const char* targetName);
  /// Removes the temporary files of any target in folder (a POSIX path) and
  /// in the folders below it (links are not followed): regular files of the
  /// temporary form only, last changed at least maxAgeSeconds ago. Answers
  /// how many went; a folder that cannot be read is passed over.
  static int sweepLeftovers(const std::string& folder, int maxAgeSeconds);

  /// The operations in use (the POSIX ones unless a test set others).
  static const Operations& getOperations();
  /// Installs operations (lent; must outlive their use); null restores the
  /// POSIX ones.
  static void setOperations(const Operations* operations);

 private:
  bool flush();

  int fd_ = -1;
  std::string targetPath_, tempPath_, folder_;
  std::string pending_;  // bytes gathered for the next write
};
