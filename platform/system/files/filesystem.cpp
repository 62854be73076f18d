#include "platform/system/files/filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/system/files/filestream.h"
#include "platform/system/files/resourcestream.h"
#include "platform/system/files/resourcetable.h"
#include "platform/system/kernel/logger.h"
#include "platform/text/textcodec.h"
#include "platform/text/unknownimplementation.h"

namespace fs = std::filesystem;

namespace {

// A resource location of the program itself (the module identifier of the
// program is empty).
bool resourceName(const FileLocation& l, std::string& name) {
  if (!l.isResource() || !l.host.empty()) return false;
  name = l.path;
  return true;
}

bool posixPath(const FileLocation& l, fs::path& out) {
  std::string p;
  if (!l.toPosixPath(p)) return false;
  out = fs::path(p);
  return true;
}

// lstat: a link counts as an entry of its own, never as what it points at.
bool entryExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

class ListIterator final : public UnknownImplementation<IFileIterator> {
 public:
  struct Entry {
    std::string name;
    bool folder;
  };
  explicit ListIterator(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  bool next(std::string& name, bool& isFolder) override {
    if (index_ >= entries_.size()) return false;
    name = entries_[index_].name;
    isFolder = entries_[index_].folder;
    ++index_;
    return true;
  }

 private:
  ~ListIterator() = default;
  std::vector<Entry> entries_;
  size_t index_ = 0;
};

// Whether path is folder itself or lies below it, after links and dot
// segments are resolved (path need not exist yet).
bool isWithin(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  fs::path f = fs::canonical(folder, ec);
  if (ec) return true;  // cannot tell: treated as inside, so nothing happens
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return true;
  return std::mismatch(f.begin(), f.end(), p.begin(), p.end()).first == f.end();
}

// Says on the console that an entry that is no regular file was passed over.
void reportSkipped(const fs::path& p) {
  std::u16string text;
  if (!TextCodec::decode(TextEncoding::UTF8, p.native(), text)) text = u"(a name that is not UTF-8)";
  Logger::instance().reportEvent({0, u"Skipped \"" + text + u"\": not a regular file"});
}

bool wanted(bool folder, int32_t mode) { return folder ? (mode & kIterateFolders) != 0 : (mode & kIterateFiles) != 0; }

}  // namespace

FileSystem& FileSystem::instance() {
  static FileSystem* system = new FileSystem;
  return *system;
}

tresult FileSystem::queryInterface(const UID& iid, void** out) {
  return lendInterface<IFileSystem>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool FileSystem::isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

IStream* FileSystem::openStream(const FileLocation& location, int32_t mode) {
  std::string name;
  if (resourceName(location, name)) {
    if (mode != kOpenRead) return nullptr;
    const EmbeddedResource* r = ResourceTable::find(name);
    return r ? new ResourceStream(r->data, r->size) : nullptr;
  }
  fs::path p;
  if (!posixPath(location, p)) return nullptr;
  int flags;
  bool read = mode & kOpenRead, write = mode & kOpenWrite;
  if (read && write)
    flags = O_RDWR | ((mode & kOpenCreate) ? O_CREAT : 0);
  else if (write)
    flags = O_WRONLY | O_CREAT;  // emptied only once it is known to be a file
  else if (read)
    flags = O_RDONLY;
  else
    return nullptr;
  // Never waits in open(): a FIFO or a device under a file's name would hold
  // the caller (a start listing its folders) for good. Only regular files
  // are handed out; the descriptor blocks again from then on.
  int fd = ::open(p.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    if (errno == ENXIO) reportSkipped(p);  // a FIFO without a reader, or a socket
    return nullptr;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    if (known) reportSkipped(p);
    ::close(fd);
    return nullptr;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 || (write && !read && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  return new FileStream(fd);
}

bool FileSystem::fileExists(const FileLocation& location) {
  std::string name;
  if (resourceName(location, name)) return ResourceTable::find(name) || ResourceTable::hasFolder(name);
  fs::path p;
  if (!posixPath(location, p)) return false;
  std::error_code ec;
  // A folder location is only there as a folder; a file location takes any
  // entry of the name.
  return location.folder ? fs::is_directory(p, ec) : fs::exists(p, ec);
}

bool FileSystem::removeFile(const FileLocation& location, int32_t) {
  fs::path p;
  if (!posixPath(location, p)) return false;
  std::error_code ec;
  fs::file_status st = fs::symlink_status(p, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  return fs::remove(p, ec) && !ec;
}

bool FileSystem::removeFolder(const FileLocation& location, int32_t mode) {
  fs::path p;
  if (!posixPath(location, p)) return false;
  std::error_code ec;
  fs::file_status st = fs::symlink_status(p, ec);
  if (ec || !fs::is_directory(st)) return false;
  if (mode & kRemoveRecursive) {
    fs::remove_all(p, ec);  // removes links, never what they point at
    return !ec && !entryExists(p);
  }
  return fs::remove(p, ec) && !ec;
}

bool FileSystem::renameFile(const FileLocation& location, const char* newName, int32_t) {
  fs::path p;
  if (!newName || !isPlainName(newName) || !posixPath(location, p)) return false;
  if (!entryExists(p)) return false;
  fs::path target = p.parent_path() / newName;
  // An existing target is refused in the same step as the rename, so that
  // two processes cannot both take one name.
  if (::renameat2(AT_FDCWD, p.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a new link of a file fails just the
  // same when the name is taken; a folder is renamed after a check.
  if (::link(p.c_str(), target.c_str()) == 0) {
    ::unlink(p.c_str());
    return true;
  }
  if (errno == EEXIST || entryExists(target)) return false;
  std::error_code ec;
  fs::rename(p, target, ec);
  return !ec;
}

bool FileSystem::moveFile(const FileLocation& destination, const FileLocation& source, int32_t mode, void* reserved) {
  fs::path from, to;
  if (reserved || !posixPath(source, from) || !posixPath(destination, to)) return false;
  std::error_code ec;
  fs::file_status fromStatus = fs::symlink_status(from, ec);
  if (ec || !fs::exists(fromStatus)) return false;
  if (fs::equivalent(from, to, ec)) return false;
  fs::file_status toStatus = fs::symlink_status(to, ec);
  if (fs::exists(toStatus)) {
    if (!(mode & kTransferOverwrite) || fs::is_directory(toStatus) || fs::is_directory(fromStatus)) return false;
  }
  ec.clear();
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  // Another device: copy, then remove the source only when the copy is whole.
  if (!copyFile(destination, source, mode, nullptr)) return false;
  fs::remove_all(from, ec);
  return !ec;
}

bool FileSystem::copyFile(const FileLocation& destination, const FileLocation& source, int32_t mode, void* reserved) {
  fs::path to;
  if (reserved || !posixPath(destination, to)) return false;
  std::error_code ec;
  fs::file_status toStatus = fs::symlink_status(to, ec);
  bool overwrite = (mode & kTransferOverwrite) != 0;
  if (fs::exists(toStatus) && (!overwrite || fs::is_directory(toStatus))) return false;

  std::string name;
  if (resourceName(source, name)) {
    const EmbeddedResource* r = ResourceTable::find(name);
    if (!r) return false;
    FileLocation target = destination;
    IStream* out = openStream(target, kOpenWrite);
    if (!out) return false;
    bool ok = out->write(r->data, static_cast<int32_t>(r->size)) == static_cast<int32_t>(r->size);
    out->release();
    if (!ok) fs::remove(to, ec);
    return ok;
  }

  fs::path from;
  if (!posixPath(source, from)) return false;
  fs::file_status fromStatus = fs::symlink_status(from, ec);
  if (ec || !fs::exists(fromStatus)) return false;
  if (fs::is_directory(fromStatus)) {
    if (fs::exists(toStatus) || isWithin(to, from)) return false;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    return !ec;
  }
  fs::copy(
      from, to,
      fs::copy_options::copy_symlinks | (overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none),
      ec);
  return !ec;
}

bool FileSystem::createFolder(const FileLocation& location) {
  fs::path p;
  if (!posixPath(location, p)) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

IFileIterator* FileSystem::newIterator(const FileLocation& folder, int32_t mode) {
  std::vector<ListIterator::Entry> entries;
  std::string name;
  if (resourceName(folder, name)) {
    std::string prefix = name.empty() ? std::string() : name + "/";
    if (!name.empty() && !ResourceTable::hasFolder(name)) return nullptr;
    std::string lastFolder;
    for (int32_t i = 0; i < ResourceTable::count(); ++i) {
      std::string_view r = ResourceTable::at(i)->name;
      if (!r.starts_with(prefix)) continue;
      r.remove_prefix(prefix.size());
      size_t slash = r.find('/');
      bool isFolder = slash != std::string_view::npos;
      std::string entry(isFolder ? r.substr(0, slash) : r);
      if (isFolder && entry == lastFolder) continue;
      if (isFolder) lastFolder = entry;
      if (wanted(isFolder, mode)) entries.push_back({entry, isFolder});
    }
  } else {
    fs::path p;
    if (!posixPath(folder, p)) return nullptr;
    std::error_code ec;
    fs::directory_iterator it(p, ec);
    if (ec) return nullptr;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) return nullptr;
      // The kind of what the entry leads to (stat, links followed): a FIFO,
      // a device, a socket or a dangling link is no file to open.
      const fs::file_type type = it->status(ec).type();
      const bool isFolder = type == fs::file_type::directory;
      if (!isFolder && type != fs::file_type::regular) {
        if (mode & kIterateFiles) reportSkipped(it->path());
        continue;
      }
      if (wanted(isFolder, mode)) entries.push_back({it->path().filename().string(), isFolder});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return new ListIterator(std::move(entries));
}
