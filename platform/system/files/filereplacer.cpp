#include "platform/system/files/filereplacer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace {

int posixOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int posixClose(int fd) { return ::close(fd); }

const FileReplacer::Operations kPosix{&posixOpen, &::write, &::fsync, &posixClose, &::rename, &::unlink};
const FileReplacer::Operations* current = &kPosix;

bool isPlainName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strchr(name, '/') == nullptr;
}

constexpr size_t kSuffixLength = 6;
constexpr size_t kGatherBytes = 256 * 1024;  // a piecewise replacement writes in blocks up to this size
constexpr char kSuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six letters or digits, different on every call. Uniqueness comes from the
// exclusive creation; the randomness only makes a clash unlikely.
std::string randomSuffix() {
  static std::atomic<uint64_t> counter{0};
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
    bits = static_cast<uint64_t>(std::time(nullptr)) * 6364136223846793005ull ^ static_cast<uint64_t>(::getpid());
  bits ^= (counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull;
  std::string out;
  for (size_t i = 0; i < kSuffixLength; ++i, bits /= 62) out.push_back(kSuffixCharacters[bits % 62]);
  return out;
}

// ".<targetName>." kTemporaryTag and a suffix as randomSuffix makes.
std::string temporaryPrefix(const std::string& targetName) {
  return "." + targetName + "." + FileReplacer::kTemporaryTag;
}

// The file a write of path lands in: path itself, or where the symbolic
// links it names lead (a relative link is read from the link's folder). A
// chain that does not end within a few dozen links, or a link that cannot be
// read, answers false.
bool resolveLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;  // a new file at the end of the chain
    if (!S_ISLNK(info.st_mode)) return true;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return false;
    link.resize(static_cast<size_t>(n));
    if (link[0] != '/') {
      const size_t slash = path.rfind('/');
      link = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
    path = link;
  }
  return false;
}

// The target's name inside name when name has the temporary form
// ".<target>." kTemporaryTag "<six letters or digits>".
bool temporaryTarget(const char* name, std::string_view& target) {
  if (!name || name[0] != '.') return false;
  const std::string_view whole(name);
  const std::string_view tag(FileReplacer::kTemporaryTag);
  const size_t tail = 1 + tag.size() + kSuffixLength;  // "." tag suffix
  if (whole.size() < 1 + 1 + tail) return false;
  const std::string_view suffix = whole.substr(whole.size() - kSuffixLength);
  if (whole.substr(whole.size() - tail, 1 + tag.size()) != "." + std::string(tag) ||
      suffix.find_first_not_of(kSuffixCharacters) != std::string_view::npos)
    return false;
  target = whole.substr(1, whole.size() - 1 - tail);
  return target != "." && target != ".." && target.find('/') == std::string_view::npos;
}

constexpr int kSweepDepth = 4;  // folders below the swept one (preset kinds, ...)

// Removes the regular files of folder for which isOurs holds that were last
// changed before limit, and so in the folders below it down to depth (links
// are never followed). Answers how many went.
template <typename Predicate>
int sweep(const std::string& folder, time_t limit, int depth, const Predicate& isOurs) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  std::vector<std::string> below;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    struct stat info;
    if (!isOurs(entry->d_name)) {
      // Only a possible folder costs a look at the entry.
      if (depth > 0 && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) &&
          ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
        below.emplace_back(name);
      continue;
    }
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_mtim.tv_sec >= limit) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  const std::string prefix = folder.empty() ? std::string() : folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : below) removed += sweep(prefix + name, limit, depth - 1, isOurs);
  return removed;
}

bool writeAll(const FileReplacer::Operations& ops, int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ops.write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

const FileReplacer::Operations& FileReplacer::getOperations() { return *current; }

void FileReplacer::setOperations(const Operations* operations) { current = operations ? operations : &kPosix; }

bool FileReplacer::isTemporaryOf(const char* name, const char* targetName) {
  std::string_view target;
  return isPlainName(targetName) && temporaryTarget(name, target) && target == targetName;
}

bool FileReplacer::isTemporary(const char* name) {
  std::string_view target;
  return temporaryTarget(name, target);
}

int FileReplacer::sweepStale(const std::string& folder, const char* targetName) {
  if (!isPlainName(targetName)) return 0;
  return sweep(folder, std::time(nullptr) - kStaleSeconds, 0,
               [targetName](const char* name) { return isTemporaryOf(name, targetName); });
}

int FileReplacer::sweepLeftovers(const std::string& folder, int maxAgeSeconds) {
  return sweep(folder, std::time(nullptr) - maxAgeSeconds, kSweepDepth, &FileReplacer::isTemporary);
}

bool FileReplacer::replace(const FileLocation& target, const void* data, size_t size) {
  if (size > 0 && !data) return false;
  FileReplacer replacement;
  return replacement.begin(target) && replacement.write(data, size) && replacement.commit();
}

bool FileReplacer::begin(const FileLocation& target) {
  abandon();
  std::string targetPath;
  if (target.folder || !target.toPosixPath(targetPath)) return false;
  if (!resolveLinks(targetPath)) return false;
  const size_t slash = targetPath.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : targetPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
  if (!isPlainName(name.c_str()) || name.size() > kMaxTargetNameBytes) return false;
  const std::string prefix = (slash == std::string::npos ? std::string() : folder) + temporaryPrefix(name);

  sweepStale(folder, name.c_str());
  const Operations& ops = *current;
  std::string tempPath;
  int fd = -1;
  // A name that is taken (by another writer, or planted) is never opened:
  // the next one is tried.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = prefix + randomSuffix();
    fd = ops.open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces: a file the
  // user made private stays private.
  struct stat existing;
  if (::stat(targetPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    (void)::fchmod(fd, existing.st_mode & 07777);
  fd_ = fd;
  targetPath_ = targetPath;
  tempPath_ = tempPath;
  folder_ = folder;
  pending_.clear();
  return true;
}

bool FileReplacer::write(const void* data, size_t size) {
  if (fd_ < 0) return false;
  if (size == 0) return true;
  if (!data) {
    abandon();
    return false;
  }
  // Small pieces are gathered: one write for many of them.
  if (pending_.size() + size < kGatherBytes) {
    pending_.append(static_cast<const char*>(data), size);
    return true;
  }
  if (!flush() || !writeAll(*current, fd_, data, size)) {
    abandon();
    return false;
  }
  return true;
}

bool FileReplacer::flush() {
  const bool ok = writeAll(*current, fd_, pending_.data(), pending_.size());
  pending_.clear();
  return ok;
}

bool FileReplacer::commit() {
  if (fd_ < 0) return false;
  const Operations& ops = *current;
  bool ok = flush() && ops.fsync(fd_) == 0;
  if (ops.close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && ops.rename(tempPath_.c_str(), targetPath_.c_str()) != 0) ok = false;
  if (!ok) {
    ops.unlink(tempPath_.c_str());
    return false;
  }
  // The rename is on disk once the folder is; the file is in place either way.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void FileReplacer::abandon() {
  if (fd_ < 0) return;
  const Operations& ops = *current;
  (void)ops.close(fd_);
  fd_ = -1;
  ops.unlink(tempPath_.c_str());
  pending_.clear();
}
