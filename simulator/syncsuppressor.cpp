/*
 * Saves the server's suppression flag, sets it, and restores it on destruction, so nested guards
 * must end in reverse order.
 */
#include "simulator/syncsuppressor.h"

#include "simulator/serverimplementation.h"

namespace Korvalis {
namespace ZEL {

SyncSuppressor::SyncSuppressor(ServerImplementation& server, bool resynchronize)
    : server(server), previous(server.isSyncSuppressed()), resync(resynchronize) {
  server.setSyncSuppressed(true);
}

SyncSuppressor::~SyncSuppressor() {
  server.setSyncSuppressed(previous);
  if (!previous && resync) {
    resync = false;
    // Comes after the flag is restored, because a suppressed server would send nothing.
    server.synchronizeAll();
  }
}

}  // namespace ZEL
}  // namespace Korvalis
