/*
 * Keeps a set of attributes in a settings file under the user's configuration folder, as JSON or
 * binary JSON, optionally deflated and optionally alternating between twin files so that a save
 * leaves the other twin alone. setup() must succeed first: it builds the paths and sets usable,
 * which loading, saving and sweeping check. When alternating, an option bit picks the current
 * twin: the newer file after setup(), the next save's target after a load or save. Compressed
 * load() and save() use the main thread's shared codec, while saveAsync() encodes at once and
 * leaves deflating and writing to the file worker.
 */
#include "simulator/core/files/settingfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/io/memorystream.h"
#include "simulator/core/files/archiver.h"
#include "simulator/core/files/fileiomanager.h"
#include "simulator/core/files/filestoragecontext.h"
#include "simulator/core/files/filestream.h"

namespace Core {
namespace Portable {

namespace {

// Appends text to a path buffer; false when it had to be cut.
bool appendText(char (&path)[SettingFile::kMaxPath + 1], const char* text) {
  size_t used = std::strlen(path);
  // The buffer has one byte beyond kMaxPath for the terminator. With 3 characters of room, ".zz"
  // fits exactly, while ".settings" adds only ".se" and answers false.
  size_t room = SettingFile::kMaxPath - used;
  size_t length = std::strlen(text);
  size_t n = length < room ? length : room;
  std::memcpy(path + used, text, n);
  path[used + n] = 0;
  return n == length;
}

// Creates every missing folder of path; errors are ignored (a later write
// into a missing folder fails and says so).
void createFolders(const char* path) {
  char partial[SettingFile::kMaxPath + 1];
  size_t length = std::strlen(path);
  // Starting at 1 skips a leading slash, and running up to the terminator includes the last
  // folder: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4.
  for (size_t i = 1; i <= length; i++) {
    if (path[i] == '/' || path[i] == 0) {
      std::memcpy(partial, path, i);
      partial[i] = 0;
      ::mkdir(partial, 0777);
    }
  }
}

// The folder the settings live in, as the platform names it.
bool baseFolder(char (&path)[SettingFile::kMaxPath + 1]) {
  // appendText() measures what the buffer already holds. An empty path on return also tells
  // setup() that no variable named a folder, as opposed to a path that was cut.
  path[0] = 0;
  const char* appData = std::getenv("APPDATA");
  if (appData && *appData) return appendText(path, appData);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over and HOME is tried instead.
  if (config && *config == '/') return appendText(path, config);
  const char* home = std::getenv("HOME");
  if (home && *home) return appendText(path, home) && appendPathComponent(path, ".config");
  return false;
}

// Nanoseconds, so that two saves within one second can still be ordered; 0 for a file that cannot
// be examined, which makes an existing twin count as newer.
int64_t modificationTime(const char* path) {
  struct stat info;
  if (::stat(path, &info) != 0) return 0;
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

}  // namespace

// Adds a slash unless path already ends in one, so "a" and "a/" both become "a/b". A null
// component adds just the slash.
bool appendPathComponent(char (&path)[SettingFile::kMaxPath + 1], const char* component) {
  size_t used = std::strlen(path);
  bool ok = true;
  if (used == 0 || path[used - 1] != '/') ok = appendText(path, "/");
  return appendText(path, component ? component : "") && ok;
}

namespace {

// Whether the document in stream starts with an object (what follows the
// white space, or the no-op markers of binary JSON, is "{").
bool startsWithObject(Core::IO::MemoryStream& stream, int format) {
  const char* bytes = static_cast<const char*>(stream.getData());
  const int length = stream.getLength();
  for (int i = 0; i < length; i++) {
    const char c = bytes[i];
    const bool skipped =
        format == SettingFile::kBinaryJson ? c == 'N' : c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // The first byte not skipped decides: " {}" passes, "[1]" does not, and an empty document ends
    // the loop and fails.
    if (!skipped) return c == '{';
  }
  return false;
}

}  // namespace

// A null codec means the file is not compressed. When reading or inflating fails, attributes keeps
// its previous content.
bool loadSettingsFile(Attributes& attributes, const char* path, int format, FileStorageContext* codec) {
  Core::IO::MemoryStream* file = readFile(path);
  if (file == nullptr) return false;
  if (codec) {
    Core::IO::MemoryStream* inflated = new Core::IO::MemoryStream(8192);
    bool inflatedOk = codec->decompress(inflated, file);
    delete file;
    file = inflated;
    if (!inflatedOk) {
      delete file;
      return false;
    }
  }
  // Checked before the archiver runs: a document such as "[1]" leaves the attributes empty and
  // counts as a failed load.
  if (!startsWithObject(*file, format)) {
    attributes.removeAll();
    delete file;
    return false;
  }
  Archiver archiver(*file, format);
  bool ok = archiver.load(attributes);
  delete file;
  return ok;
}

SettingFile::SettingFile() : format(kJson), options(0), usable(false) {
  mainPath[0] = 0;
  alternatePath[0] = 0;
  lastReadPath[0] = 0;
}

bool SettingFile::setup(int newFormat, int newOptions) {
  format = newFormat;
  // The current twin is worked out below from the files, not taken from the caller.
  options = newOptions & ~kAlternateCurrent;

  bool fits = baseFolder(mainPath);
  bool found = mainPath[0] != 0;
  if (found) createFolders(mainPath);
  // The append stands left of && so that it runs even after an earlier cut. The two folders below
  // are made only while the path still fits, so neither is created under a shortened name.
  fits = appendPathComponent(mainPath, "Korvalis") && fits;
  if (found && fits) ::mkdir(mainPath, 0777);
  fits = appendPathComponent(mainPath, "Vemla") && fits;
  if (found && fits) ::mkdir(mainPath, 0777);
  fits = appendPathComponent(mainPath, "Vemla") && fits;

  // Copied before the extension is added, so the twins differ only by "_alt": x.settings.zz and
  // x_alt.settings.zz.
  std::memcpy(alternatePath, mainPath, sizeof(mainPath));
  bool alternateFits = appendText(alternatePath, "_alt");

  const char* extension = format == kBinaryJson ? ".bsettings" : ".settings";
  fits = appendText(mainPath, extension) && fits;
  alternateFits = appendText(alternatePath, extension) && alternateFits;
  if (options & kCompressed) {
    fits = appendText(mainPath, ".zz") && fits;
    alternateFits = appendText(alternatePath, ".zz") && alternateFits;
  }

  // The twin's name is 4 characters longer and may be cut when the main one fits; that matters
  // only when alternating.
  usable = found && fits && (alternateFits || !(options & kAlternating));
  if (!usable) {
    if (found)
      std::fprintf(stderr, "Settings file path is too long: \"%s\"\n", mainPath);
    else
      std::fprintf(stderr, "No folder for the settings file (set APPDATA or HOME)\n");
    return false;
  }

  if (options & kAlternating) {
    // Equal times, or two missing files, leave the main file current.
    if (modificationTime(alternatePath) > modificationTime(mainPath)) options |= kAlternateCurrent;
  }
  return true;
}

const char* SettingFile::getPath() const {
  bool alternate = (options & kAlternating) && (options & kAlternateCurrent);
  return alternate ? alternatePath : mainPath;
}

// Only a path that does not exist counts as missing; one that cannot be examined for another
// reason is unreadable. A missing file leaves lastReadPath alone, which load() relies on. The
// whole buffer is copied, so path must point to one of the full-size path arrays.
SettingFile::LoadResult SettingFile::loadPath(const char* path, FileStorageContext* codec) {
  struct stat info;
  if (::stat(path, &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) return LoadResult::kMissing;
  std::memcpy(lastReadPath, path, sizeof(lastReadPath));
  return loadSettingsFile(*this, path, format, codec) ? LoadResult::kLoaded : LoadResult::kUnreadable;
}

SettingFile::LoadResult SettingFile::load() {
  lastReadPath[0] = 0;
  if (!usable) return LoadResult::kUnreadable;
  FileStorageContext* codec = (options & kCompressed) ? &FileStorageContext::Implementation::getShared() : nullptr;
  LoadResult result = loadPath(getPath(), codec);
  if (options & kAlternating) {
    // The next save goes to the other twin, so the file just read stays.
    flipCurrent();
    if (result != LoadResult::kLoaded) {
      char first[kMaxPath + 1];
      std::memcpy(first, lastReadPath, sizeof(first));
      const LoadResult other = loadPath(getPath(), codec);
      flipCurrent();  // the next save replaces the twin that failed
      // A twin that loads wins, and if the first was missing the second decides. If the first was
      // unreadable and the second is missing, the result stays unreadable and lastReadPath still
      // names the first.
      if (other == LoadResult::kLoaded || result == LoadResult::kMissing)
        result = other;
      else if (other == LoadResult::kUnreadable)
        std::memcpy(lastReadPath, first, sizeof(lastReadPath));  // the one the next save replaces
    }
  }
  return result;
}

// Empties the attributes and moves the file last read aside, so that the next save cannot replace
// it. Call it only after load() answered kUnreadable: a successful load sets lastReadPath too, and
// its file would be moved as well.
bool SettingFile::keepUnreadable(char (&kept)[kMaxPath + 1]) {
  kept[0] = 0;
  removeAll();
  struct stat info;
  if (lastReadPath[0] == 0 || ::lstat(lastReadPath, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Each kept copy gets a name of its own: the rename fails rather than
  // replace a copy kept earlier (by this or another simulator).
  for (int number = 1; number <= 1000; number++) {
    char candidate[kMaxPath + 1];
    std::memcpy(candidate, lastReadPath, sizeof(candidate));
    char suffix[32];
    if (number == 1)
      std::snprintf(suffix, sizeof(suffix), ".unreadable");
    else
      std::snprintf(suffix, sizeof(suffix), ".unreadable-%d", number);
    if (!appendText(candidate, suffix)) return false;
    bool moved = ::renameat2(AT_FDCWD, lastReadPath, AT_FDCWD, candidate, RENAME_NOREPLACE) == 0;
    if (!moved && errno == EINVAL && ::link(lastReadPath, candidate) == 0) {
      // A file system without that rename: a new link fails just the same
      // when the name is taken.
      moved = true;
      ::unlink(lastReadPath);
    }
    if (moved) {
      std::memcpy(kept, candidate, sizeof(kept));
      lastReadPath[0] = 0;
      return true;
    }
    // errno comes from the rename, or from the link if that was tried. A taken name leads to the
    // next number; another error would recur, so the search ends.
    if (errno != EEXIST) return false;
  }
  return false;
}

// The age limit spares temporaries that a save may still be writing, so it should exceed the time
// a save takes.
int SettingFile::sweepTemporaries(int maxAgeSeconds) {
  if (!usable) return 0;
  int removed = FileStream::removeStaleReplacements(mainPath, maxAgeSeconds);
  if (options & kAlternating) removed += FileStream::removeStaleReplacements(alternatePath, maxAgeSeconds);
  return removed;
}

Core::IO::MemoryStream* SettingFile::encode() {
  Core::IO::MemoryStream* stream = new Core::IO::MemoryStream(8192);
  Archiver archiver(*stream, format);
  if (!archiver.save(*this)) {
    delete stream;
    return nullptr;
  }
  stream->seek(0, 0);
  return stream;
}

bool SettingFile::save() {
  if (!usable) return false;
  Core::IO::MemoryStream* stream = encode();
  if (stream == nullptr) return false;
  bool ok;
  if (options & kCompressed)
    ok = FileStorageContext::Implementation::getShared().save(getPath(), stream, FileStorageContext::kDeflate);
  else
    ok = writeFile(getPath(), stream);
  delete stream;
  // After a failure the same twin stays the target, so a retry does not touch the other one.
  if (ok && (options & kAlternating)) flipCurrent();
  return ok;
}

// The attributes are encoded here, so later changes do not reach the queued save. True means
// queued, not written; on false the handler has not been taken over.
bool SettingFile::saveAsync(FileIOCompletionHandler* handler) {
  if (!usable) return false;
  Core::IO::MemoryStream* stream = encode();
  if (stream == nullptr) return false;

  FileIOManager& manager = FileIOManager::instance();
  // Without a handler there is no entry, and the task reports a failure on the console.
  FileIOManager::NotifyEntry* entry = handler ? manager.addNotify(FileIOManager::kSave, getPath(), handler) : nullptr;
  int mode = (options & kCompressed) ? FileStorageContext::kDeflate : FileStorageContext::kPlain;
  FileIOManager::Worker& worker = manager.getWorker();
  // A task the worker could not start a thread for stays queued and runs
  // with the next one that starts it.
  (void)worker.enqueue(new FileIOManager::DataSaveTask(worker, getPath(), mode, entry, stream));
  // Flipped only after the entry and the task have both been given the path, since getPath()
  // answers the other twin from here on.
  if (options & kAlternating) flipCurrent();
  return true;
}

}  // namespace Portable
}  // namespace Core
