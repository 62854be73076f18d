#pragma once
// The baseline of the file transfer benches: the same bytes over a bare
// loopback TCP connection to a child process that writes them to a file and
// confirms with one byte.
//
//   sockaddr_in address;
//   pid_t child;
//   if (startReceiver(copyPath, size, address, child) && sendFile(address, sourcePath)) ...
//   waitpid(child, ...);

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

/// The child's side: takes one connection on listener, writes what arrives
/// into path until size bytes came, answers 1 (all arrived) or 0, exits.
/// durable: as a file is replaced safely (a temporary file, on the disk
/// before it takes the name, and the folder on the disk after).
[[noreturn]] inline void receiveInto(int listener, const std::string& path, size_t size, bool durable) {
  const int connection = ::accept(listener, nullptr, nullptr);
  const std::string written = durable ? path + ".part" : path;
  const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char> buffer(64 * 1024);
  size_t total = 0;
  while (total < size) {
    const ssize_t n = ::read(connection, buffer.data(), buffer.size());
    if (n <= 0) break;
    if (::write(file, buffer.data(), size_t(n)) != n) break;
    total += size_t(n);
  }
  bool ok = file >= 0 && total == size;
  // In the order plindor places a file it received: synced, closed,
  // renamed, then the folder synced.
  if (durable) ok = ok && ::fsync(file) == 0;
  if (file >= 0) ok = ::close(file) == 0 && ok;
  if (durable) {
    ok = ok && ::rename(written.c_str(), path.c_str()) == 0;
    const size_t slash = path.rfind('/');
    const int folder = ::open(slash == std::string::npos ? "." : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
  }
  const char done = ok ? 1 : 0;
  (void)::write(connection, &done, 1);
  ::_exit(0);
}

/// Forks a receiver of size bytes into path listening on a free loopback
/// port (address); false when no socket could be had.
inline bool startReceiver(const std::string& path, size_t size, sockaddr_in& address, pid_t& child,
                          bool durable = false) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) ::close(listener);
    return false;
  }
  child = ::fork();
  if (child == 0) receiveInto(listener, path, size, durable);
  ::close(listener);
  return child > 0;
}

/// Sends the file at path over a new connection to address; true when the
/// receiver confirmed all of it.
inline bool sendFile(const sockaddr_in& address, const std::string& path) {
  const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
  const int file = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(64 * 1024);
  bool ok = connection >= 0 && file >= 0 &&
            ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  for (ssize_t n; ok && (n = ::read(file, buffer.data(), buffer.size())) > 0;)
    for (ssize_t sent = 0; ok && sent < n;) {
      const ssize_t w = ::write(connection, buffer.data() + sent, size_t(n - sent));
      ok = w > 0;
      sent += w;
    }
  char done = 0;
  ok = ok && ::read(connection, &done, 1) == 1 && done == 1;
  if (file >= 0) ::close(file);
  if (connection >= 0) ::close(connection);
  return ok;
}
