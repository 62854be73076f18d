// The network library's file transfer manager: the client side drives
// transfers for the application's file operations, the device side serves
// them from a per-server folder. Protocol, folder rules and listing format:
// ifiletransfermanager.h.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>

#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/iserverfiletransfermanager.h"

namespace Korvalis::ZEL {

class NetworkManager;

class FileTransferManager final : public IFileTransferManager, public IServerFileTransferManager {
 public:
  // Owned by `network`, which it uses to send and report.
  explicit FileTransferManager(NetworkManager& network);
  // Ends every transfer: finish() for client transfers still known, partial stores discarded.
  ~FileTransferManager();
  FileTransferManager(const FileTransferManager&) = delete;
  FileTransferManager& operator=(const FileTransferManager&) = delete;

  // IFileTransferManager (application side).
  int32_t handleRecord(void* context, const PacketHeader* packet) override;
  [[nodiscard]] int32_t startRequest(const FileRequestPacket& request, IFileTransferCallbacks* callbacks,
                                     bool receiving) override;
  [[nodiscard]] int32_t cancel(IFileTransferCallbacks* callbacks) override;
  int32_t endOfLink(uint32_t linkId, int32_t flags) override;

  // IServerFileTransferManager (simulator side).
  int32_t filePacket(void* context, const PacketHeader* packet) override;
  int32_t clientGone(uint32_t clientId, int32_t timedOut) override;

  // Used by NetworkManager, inside its pump.
  void onPump();                                                        // sends due chunks, time-outs
  void onApproved(uint32_t serverId, uint32_t clientId, uint32_t tag);  // server answered "RF" with 3
  void onServerLost(uint32_t serverId);                                 // client side: connection to the server gone
  void onServerRemoved(uint32_t serverId);                              // device side: server unregistered
  void onStop();                                                        // everything ends
  void forgetClientTransfers();  // drops them without calling back (manager destruction)
  bool hasTimedWork() const;
  bool busyWith(uint32_t serverId) const;  // client side: a transfer with the server runs

  // The system calls a store makes to write and place its file, replaceable
  // by tests that make a step fail; each behaves as its POSIX namesake.
  struct StoreOperations {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
  };
  // Installs operations (lent; must outlive their use) for every manager;
  // null restores the POSIX ones.
  static void setStoreOperations(const StoreOperations* operations);

  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};

}  // namespace Korvalis::ZEL
