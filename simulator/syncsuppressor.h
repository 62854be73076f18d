#pragma once

namespace Korvalis {
namespace ZEL {

class ServerImplementation;

/// Scope guard that keeps a server from sending value packets and
/// "SynchronizePart" while it lives. Changes made meanwhile reach no client,
/// so by default the destructor sends one full "Synchronize" to every
/// subscriber once the suppression is really lifted (not while an outer guard
/// still holds it). Borrows the server, which must outlive the guard.
class SyncSuppressor {
 public:
  explicit SyncSuppressor(ServerImplementation& server, bool resynchronize = true);
  ~SyncSuppressor();

  SyncSuppressor(const SyncSuppressor&) = delete;
  SyncSuppressor& operator=(const SyncSuppressor&) = delete;

  /// Whether the destructor synchronises the subscribers.
  void setResynchronize(bool state) { resync = state; }

 private:
  ServerImplementation& server;
  bool previous;
  bool resync;
};

}  // namespace ZEL
}  // namespace Korvalis
