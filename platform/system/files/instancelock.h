#pragma once
// The single-instance lock of a program: an advisory lock (flock) on a
// per-user lock file named after the program's id.
//
// The file lies in $XDG_RUNTIME_DIR (a per-user folder), else in the
// settings folder ('Sett'). It is opened without following a link and must
// be a plain file; it holds the holder's process id as text, so tools can
// tell which process holds it. The lock goes with the holder: released by
// unlock(), by the destructor, or by the system when the process ends, and
// never passed to programs the holder starts (close-on-exec).

#include <sys/types.h>

#include <string>

class InstanceLock {
 public:
  enum Result : int {
    kAcquired = 0,       ///< this object holds the lock now
    kHeldElsewhere = 1,  ///< another holder (another process) has it
    kFailed = 2,         ///< the lock file could not be had (no folder, not a plain file, ...)
  };

  InstanceLock() = default;
  /// Unlocks when held.
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// Takes the lock of name (8-bit text; characters other than letters,
  /// digits, '.', '-' and '_' become '_'; null or empty is "instance").
  /// Taking it again while held answers kAcquired. Another name while one is
  /// held: unlock first.
  Result acquire(const char* name);
  /// Releases the lock (when held) and closes the file. The file stays, so
  /// a waiting starter never races a removal.
  void unlock();
  bool isHeld() const { return fd_ >= 0; }
  /// The lock file's path of the last acquire ("" before).
  const std::string& getPath() const { return path_; }

  /// The folder lock files go in (see above). False when none can be had.
  static bool lockFolder(std::string& out);
  /// The lock file's path for name.
  static bool lockPath(const char* name, std::string& out);
  /// The process id written in name's lock file; 0 when there is none or
  /// it does not read as one.
  static pid_t readHolder(const char* name);

 private:
  int fd_ = -1;
  std::string path_;
};
