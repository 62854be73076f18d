/*
 * Checks that a firmware package has its files, that none is too large and that the MD5 digest of
 * its image equals the one in its checksum file. start makes the quick tests and opens the image;
 * hashSlice then reads it piece by piece, driven by the idle timer or in one go by runToEnd. Every
 * outcome passes through finish, which frees the resources, stores the result and signals
 * "changed". While hashing is under way self_ refers to the check itself, so it lives on even if
 * its maker lets go.
 */
#include "speakers/firmware/firmwarepackagecheck.h"

#include <openssl/evp.h>

#include <filesystem>
#include <vector>

#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "platform/system/files/filelibrary.h"

DEFINE_CLASS_ABSTRACT(FirmwarePackageCheck, Object, "FirmwarePackageCheck");

namespace {

const TranslatedString kIncomplete("DFUInspector", "DFU package is incomplete!");
const TranslatedString kTooLarge("DFUInspector", "DFU package is too large for the speaker!");
const TranslatedString kNoChecksum("DFUInspector", "DFU package has no readable checksum for its image!");
const TranslatedString kMismatch("DFUInspector", "DFU package is damaged: its image does not match its checksum!");
// Also the answer when the digest cannot be set up or the image changes size while it is being
// checked.
const TranslatedString kUnreadable("DFUInspector", "DFU package cannot be read!");

FileLocation locationOf(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  return location;
}

// Takes both cases: 'b' gives 11 and 'F' gives 15. Anything but a hex digit gives -1.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The size of a stream from its end; -1 when it cannot seek.
int64_t streamSize(IStream& stream) {
  if (!stream.isSeekable()) return -1;
  const int64_t size = stream.seek(0, 2);
  // The way back to the start matters as much as the size: hashing reads on from the current
  // position.
  if (size < 0 || stream.seek(0, 0) != 0) return -1;
  return size;
}

}  // namespace

// Frees the digest context on every way out. The context is null when it could not be allocated,
// which start tests for; EVP_MD_CTX_free accepts null.
struct FirmwarePackageCheck::Hasher {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~Hasher() { EVP_MD_CTX_free(context); }
};

FirmwarePackageCheck::FirmwarePackageCheck(const Url& upgradeFolder) : folder_(upgradeFolder) {}

// Defined here because destroying the hasher needs the complete Hasher type.
FirmwarePackageCheck::~FirmwarePackageCheck() = default;

tresult FirmwarePackageCheck::Timer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

// Due since ever: "now" read here could lie a millisecond after the loop's
// own reading and let a quiet loop sleep that long between slices.
int64_t FirmwarePackageCheck::Timer::getNextTick() const { return 0; }

Url FirmwarePackageCheck::fileUrl(const char* name) const {
  Url url(folder_);
  (void)url.descend(String(name, TextEncoding::UTF8), UrlType::File);
  return url;
}

FirmwarePackageCheck::Stamp FirmwarePackageCheck::stampOf(const Url& file) {
  Stamp stamp;
  std::string path;
  if (!locationOf(file).toPosixPath(path)) return stamp;
  // The overloads with an error_code report a failure without throwing. Each early return hands
  // back the untouched stamp, and callers take a negative size to mean that the file could not be
  // read.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return stamp;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return stamp;
  stamp.size = static_cast<int64_t>(size);
  stamp.modified = static_cast<int64_t>(modified.time_since_epoch().count());
  return stamp;
}

bool FirmwarePackageCheck::isCurrent() const {
  // The size test keeps two stamps of an unreadable file from passing as an unchanged one.
  return state_ != kFailed && state_ != kNotStarted && stamp_.size >= 0 && stampOf(fileUrl(kImageName)) == stamp_;
}

// Goes through the text line by line and keeps the digest of the line that names the image, or of
// a line without a name. Lines for other files must begin with 32 hex digits too, because the
// digits are tested before the name. digest is written only on success.
bool FirmwarePackageCheck::parseChecksum(std::string_view text, Digest& digest) {
  if (text.size() > static_cast<size_t>(kMaxChecksumFile)) return false;
  Digest found{};
  bool have = false;
  size_t lines = 0, bare = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes the whole rest, and the emptied text ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (isBlank(line.front()) || line.front() == '\r')) line.remove_prefix(1);
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    ++lines;
    if (line.size() < 32) return false;
    Digest digestOfLine{};
    for (size_t i = 0; i < 16; ++i) {
      const int high = hexValue(line[2 * i]), low = hexValue(line[2 * i + 1]);
      if (high < 0 || low < 0) return false;
      // Two digits make one byte: 'a' and '3' give 10 << 4 | 3 = 163.
      digestOfLine[i] = static_cast<uint8_t>(high << 4 | low);
    }
    std::string_view name = line.substr(32);
    if (!name.empty() && !isBlank(name.front())) return false;  // more than 32 digits
    while (!name.empty() && isBlank(name.front())) name.remove_prefix(1);
    if (name.empty()) {
      ++bare;
    } else {
      // The binary marker belongs to a file name: a marker naming nothing
      // names no file, so it is neither a bare digest nor the image's line.
      if (name.front() == '*') name.remove_prefix(1);
      const size_t slash = name.rfind('/');
      // Only the part after the last slash counts, so the image may be listed with a folder in
      // front. The line of another file is skipped.
      if ((slash == std::string_view::npos ? name : name.substr(slash + 1)) != kImageName) continue;
    }
    // The image may be listed twice if both digests agree; if they differ, nothing tells which one
    // holds.
    if (have && found != digestOfLine) return false;
    found = digestOfLine;
    have = true;
  }
  // A bare digest names the image only as the file's one line.
  if (!have || (bare > 0 && lines > 1)) return false;
  digest = found;
  return true;
}

void FirmwarePackageCheck::start() {
  // A check runs once; a later call changes nothing, whatever the result was.
  if (state_ != kNotStarted) return;
  state_ = kChecking;
  IFileSystem* files = GetFileSystem();
  for (const char* name : {kScriptName, kChecksumName, kImageName})
    if (!files->fileExists(locationOf(fileUrl(name)))) return finish(kFailed, kIncomplete.getText());
  // A second pass, so that a missing file is reported as incomplete before any file's size is
  // judged.
  for (const char* name : {kScriptName, kChecksumName, kImageName}) {
    const Stamp stamp = stampOf(fileUrl(name));
    if (stamp.size < 0) return finish(kFailed, kUnreadable.getText());
    if (stamp.size > kMaxFileSize) return finish(kFailed, kTooLarge.getText());
  }

  auto checksumFile = adoptReference(files->openStream(locationOf(fileUrl(kChecksumName)), kOpenRead));
  if (!checksumFile) return finish(kFailed, kUnreadable.getText());
  // One byte more than the limit: a file that is too long fills it and is refused by parseChecksum
  // for its size, instead of being judged by a cut-off text.
  std::string text(static_cast<size_t>(kMaxChecksumFile) + 1, '\0');
  int32_t length = 0;
  // A read may deliver less than was asked for, so it is repeated until the buffer is full or
  // nothing more comes.
  for (int32_t n; length < static_cast<int32_t>(text.size()) &&
                  (n = checksumFile->read(text.data() + length, static_cast<int32_t>(text.size()) - length)) > 0;)
    length += n;
  text.resize(static_cast<size_t>(length));
  if (!parseChecksum(text, expected_)) return finish(kFailed, kNoChecksum.getText());

  // Taken before the image is opened, so that a later change shows against it: in the stream size
  // below, in the byte count of hashSlice and in isCurrent.
  stamp_ = stampOf(fileUrl(kImageName));
  image_ = adoptReference(files->openStream(locationOf(fileUrl(kImageName)), kOpenRead));
  if (!image_) return finish(kFailed, kUnreadable.getText());
  const int64_t size = streamSize(*image_);
  if (size < 0 || size != stamp_.size) return finish(kFailed, kUnreadable.getText());
  hasher_ = std::make_unique<Hasher>();
  if (!hasher_->context || EVP_DigestInit_ex(hasher_->context, EVP_md5(), nullptr) != 1)
    return finish(kFailed, kUnreadable.getText());
  // Set only when no failure can follow in start; from here on finish is what lets go of it.
  self_ = ObjectReference<FirmwarePackageCheck>(this);
  timer_.start(0);
}

// The caller must hold a reference of its own: finish gives up self_, and the loop reads state_
// once more after that. If start fails, the loop is not entered.
void FirmwarePackageCheck::runToEnd() {
  start();
  while (state_ == kChecking) hashSlice();
}

void FirmwarePackageCheck::hashSlice() {
  if (state_ != kChecking || !image_ || !hasher_) return;
  std::vector<uint8_t> buffer(1024 * 1024);
  // Limits the work of one call so that the thread gets back to its loop. The last read may
  // overrun it by less than one buffer of 1 MiB.
  int32_t budget = kSliceBytes;
  while (budget > 0) {
    const int32_t n = image_->read(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (n < 0) return finish(kFailed, kUnreadable.getText());
    if (n == 0) break;
    if (EVP_DigestUpdate(hasher_->context, buffer.data(), static_cast<size_t>(n)) != 1)
      return finish(kFailed, kUnreadable.getText());
    hashed_ += n;
    budget -= n;
    if (hashed_ > stamp_.size) return finish(kFailed, kUnreadable.getText());  // grew while read
  }
  // Budget is left over only when a read gave 0 bytes. If the image ends exactly as the budget
  // runs out, the next call reads 0 at once and ends the check there.
  if (budget > 0) {  // the end of the image
    Digest digest{};
    unsigned int length = 0;
    // The byte count is compared first, so an image that became shorter is reported as unreadable
    // and not as a wrong checksum.
    if (hashed_ != stamp_.size || EVP_DigestFinal_ex(hasher_->context, digest.data(), &length) != 1 ||
        length != digest.size())
      return finish(kFailed, kUnreadable.getText());
    if (digest != expected_) return finish(kFailed, kMismatch.getText());
    return finish(kPassed, String());
  }
}

// The state and the failure text are stored before the signal, so an observer that asks during
// "changed" already gets the final result. The timer is stopped first, so no further slice is due.
void FirmwarePackageCheck::finish(State state, const String& failure) {
  timer_.stop();
  image_ = nullptr;
  hasher_.reset();
  state_ = state;
  failure_ = failure;
  Message changed("changed");
  signal(changed);
  self_ = nullptr;  // may release the check: nothing after this
}
