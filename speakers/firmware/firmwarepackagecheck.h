#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "appshell/timers/idletimer.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "persistence/urls/url.h"
#include "platform/text/istream.h"

/// Checks that one firmware package can go to a speaker before any byte of
/// it does: the package's "upgrade" folder holds all three files (the script
/// the device runs, the checksum file and the image), none is larger than a
/// device stores (256 MiB), and the image's MD5 is the one the checksum file
/// names. The device runs the script it receives, so a package whose files
/// do not belong together is refused whole.
///
/// The image is hashed a slice per pass of the run loop (an idle timer), so
/// the loop keeps answering while a large image is read. "changed" is
/// signalled once, when the check has passed or failed.
///
/// The checksum file is outside input: at most kMaxChecksumFile bytes, lines
/// as the usual checksum tools write them ("<32 hex digits>  upgrade.bin",
/// optionally "*upgrade.bin" or a path ending in "/upgrade.bin"), or a
/// single bare digest; the line for "upgrade.bin" counts.
///
/// Owns its image stream while it hashes. GUI thread only.
class FirmwarePackageCheck : public Object {
  DECLARE_CLASS_ABSTRACT(FirmwarePackageCheck, Object)
 public:
  static constexpr const char* kScriptName = "fw-local-upgrade.sh";
  static constexpr const char* kChecksumName = "fw-local-upgrade.md5";
  static constexpr const char* kImageName = "upgrade.bin";
  /// Largest file of a package: what a device stores and what the remote
  /// file operations move.
  static constexpr int64_t kMaxFileSize = 256ll * 1024 * 1024;
  /// Largest checksum file read.
  static constexpr int32_t kMaxChecksumFile = 4096;
  /// Bytes hashed per pass of the run loop.
  static constexpr int32_t kSliceBytes = 4 * 1024 * 1024;

  enum State : int32_t { kNotStarted, kChecking, kPassed, kFailed };
  using Digest = std::array<uint8_t, 16>;

  /// A check of the package whose "upgrade" folder is upgradeFolder.
  explicit FirmwarePackageCheck(const Url& upgradeFolder);
  ~FirmwarePackageCheck() override;

  /// Checks the files' presence, sizes and checksum file at once (a failure
  /// ends the check here) and starts hashing the image. Nothing unless the
  /// check has not started.
  void start();
  /// Runs the check to its end without the run loop (tests and tools).
  void runToEnd();

  State getState() const { return state_; }
  bool isFinished() const { return state_ == kPassed || state_ == kFailed; }
  /// Why it failed: a text for the user ("DFU package is incomplete!" and
  /// the others); empty unless failed.
  const String& getFailure() const { return failure_; }
  const Url& getUpgradeFolder() const { return folder_; }
  /// The url of one of the package's files.
  Url fileUrl(const char* name) const;

  /// True while the image on disk is still the one that was checked (same
  /// size and modification time) and the check did not fail: a passed
  /// check may then be used again for another speaker.
  bool isCurrent() const;

  /// The digest named for "upgrade.bin" by a checksum file's text; false
  /// (digest untouched) when the text names none, names it twice with
  /// different digests, is longer than kMaxChecksumFile or is not of the
  /// form above.
  static bool parseChecksum(std::string_view text, Digest& digest);

  /// Called by the timer: hashes one slice; ends the check at the end of
  /// the image or on a read error.
  void hashSlice();

 private:
  /// The idle timer of the hashing (not counted: it lives in the check,
  /// which holds itself while hashing).
  class Timer final : public IdleTimer {
   public:
    explicit Timer(FirmwarePackageCheck& owner) : owner_(owner) {}
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override { owner_.hashSlice(); }
    /// Due at once while hashing: the next slice wants the next pass, and
    /// a quiet loop would otherwise sleep without one.
    int64_t getNextTick() const override;

   private:
    FirmwarePackageCheck& owner_;
  };

  struct Stamp {
    int64_t size = -1;
    int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const Url& file);

  void finish(State state, const String& failure);

  Url folder_;
  State state_ = kNotStarted;
  String failure_;
  Digest expected_{};
  Stamp stamp_;
  int64_t hashed_ = 0;
  ObjectReference<IStream> image_;
  struct Hasher;
  std::unique_ptr<Hasher> hasher_;
  ObjectReference<FirmwarePackageCheck> self_;  // while hashing
  Timer timer_{*this};
};
