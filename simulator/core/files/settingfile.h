#pragma once

#include "simulator/core/attributes/attributes.h"
#include "simulator/core/files/settingfilehandler.h"
#include "simulator/core/threads/staticsingleton.h"

namespace Core {
namespace IO {
class MemoryStream;
}

namespace Portable {

class FileIOCompletionHandler;
class FileStorageContext;

/** The simulator's settings file: its content is this object's own attribute
    list, whose top-level members are sections (the simulator uses one,
    "Speaker"). The sections are read and changed through the Attributes
    operations (lookup, getOrAdd, ...), on the main thread only.

    Where it lives: the folder named by $APPDATA when that is set, else
    $XDG_CONFIG_HOME (when absolute), else $HOME/.config; below it the
    folders "Korvalis" and "Vemla" (created when missing), and the file
    "Vemla" with ".settings" (JSON text) or ".bsettings" (binary JSON), and
    ".zz" when compressed.

    Saving replaces the file in one step (a temporary file in the same folder
    is written, synced and renamed over it): a crash or a failed write leaves
    the previous file whole. Several simulators may share the file; the last
    one to save wins.

    With kAlternating the file has twins (the alternate one ends in "_alt")
    written in turn, so that the file just read is never the one being
    written; kAlternateCurrent says which one is current. */
class SettingFile : public SettingFileHandler, public Attributes, public StaticSingleton<SettingFile> {
 public:
  enum Format { kJson = 0, kBinaryJson = 1 };
  enum Options {
    kCompressed = 1 << 0,       ///< the file is a zlib stream of the encoded tree
    kAlternating = 1 << 1,      ///< two twin files, written in turn
    kAlternateCurrent = 1 << 3  ///< state: with kAlternating, the alternate twin is current
  };
  static constexpr int kMaxPath = 255;

  /** What load() found. */
  enum class LoadResult {
    kLoaded,     ///< a file was read
    kMissing,    ///< there is no file yet (a first start): nothing was lost
    kUnreadable  ///< a file is there, but it could not be read, inflated or parsed, or holds no object
  };

  /** An empty settings object with no paths; the process uses instance(). */
  SettingFile();

  /** Computes the paths for format and options, creates the folders and,
      with kAlternating, makes the twin with the later modification time
      current. Paths are cut to kMaxPath characters; a file whose path did
      not fit (or that has no folder at all: no APPDATA, XDG_CONFIG_HOME or
      HOME) can then neither be loaded nor saved, rather than a file of a
      cut name being written. Answers whether the paths are usable. */
  [[nodiscard]] bool setup(int format, int options);

  /** Reads the current file into the sections and answers what it found.
      A file that is there but unusable (kUnreadable: cut short, empty,
      garbage, a top level that is no object) leaves in the sections what
      was read before the error; see keepUnreadable(). With kAlternating,
      the next save goes to the other twin; when the current twin fails to
      load, the other one is tried and the next save replaces the one that
      failed (kLoaded when either could be read). */
  [[nodiscard]] LoadResult load();

  /** Keeps the file that load() last read, or failed to read, out of the
      way of the next save: call it when load() answered kUnreadable, or
      when the caller finds the content unusable. The file is renamed
      beside itself to "<name>.unreadable", or "<name>.unreadable-2", "-3",
      ... when that name is taken (an earlier kept copy is never replaced),
      and the sections are emptied, so the program starts from its defaults
      and the next save writes a new file. Answers true with the kept path
      in `kept`; false (kept empty) when there is no such regular file or
      it could not be renamed; the sections are emptied either way. */
  [[nodiscard]] bool keepUnreadable(char (&kept)[kMaxPath + 1]);

  /** Removes the temporary files that saves of this file left behind in its
      folder (a process killed while saving leaves one): those last changed
      more than maxAgeSeconds ago. Younger ones are left, since a simulator
      sharing the folder may be writing one right now. Answers how many
      were removed. */
  int sweepTemporaries(int maxAgeSeconds);

  /** Encodes the sections and replaces the current file now, on the calling
      thread. Answers false on any failure; the previous file then stays. */
  [[nodiscard]] bool save();

  /** Encodes the sections now and leaves the writing to the background
      worker of FileIOManager::instance(). When answered true the request is
      queued: handler (may be null) is taken over and told on the main thread
      (through FileIOManager::dispatchCompletions) whether the write
      succeeded (saveCompleted) or failed (failed; the old file stays).
      Answers false when the sections could not be encoded or the paths are
      unusable; nothing is queued and handler stays the caller's. */
  [[nodiscard]] bool saveAsync(FileIOCompletionHandler* handler);

  /** The file loaded or saved next: the alternate path when kAlternating
      and kAlternateCurrent are both set, else the main path. */
  const char* getPath() const;
  const char* getMainPath() const { return mainPath; }
  const char* getAlternatePath() const { return alternatePath; }
  int getFormat() const { return format; }
  int getOptions() const { return options; }
  /** False when the paths did not fit or no folder was found. */
  bool isUsable() const { return usable; }

 private:
  int format;
  int options;
  char mainPath[kMaxPath + 1];
  char alternatePath[kMaxPath + 1];
  char lastReadPath[kMaxPath + 1];  ///< the file load() read or failed to read; empty when none
  bool usable;

  LoadResult loadPath(const char* path, FileStorageContext* codec);

  void flipCurrent() { options ^= kAlternateCurrent; }
  [[nodiscard]] Core::IO::MemoryStream* encode();
};

/** Adds "/" to path unless it already ends with one (an empty path gets one
    too), then component. path holds at most SettingFile::kMaxPath characters
    plus the terminator; what does not fit is cut off and the answer is
    false. */
[[nodiscard]] bool appendPathComponent(char (&path)[SettingFile::kMaxPath + 1], const char* component);

/** Reads the file at path into attributes in the given format (see
    Archiver::load). With a storage context (compressed file), the whole file
    is inflated first through its codec; a failed inflation fails the load.
    A file that cannot be opened fails, and so does a document whose top
    level is not an object (the sections are an object's members). */
[[nodiscard]] bool loadSettingsFile(Attributes& attributes, const char* path, int format, FileStorageContext* codec);

}  // namespace Portable
}  // namespace Core
