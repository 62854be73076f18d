#include "platform/zelnet/filetransfermanager.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zelnet/deliverycontext.h"
#include "platform/zelnet/networkmanager.h"
#include "platform/zelnet/transferdeflater.h"
#include "platform/zelnet/transferinflater.h"

namespace Korvalis::ZEL {

namespace {

constexpr uint32_t kWindow = 64;                           // unacknowledged chunks in flight
constexpr size_t kWriteBlock = 64 * 1024;                  // a store writes its file in blocks this large
constexpr uint64_t kMaxStoredFile = 256ull * 1024 * 1024;  // bytes of one stored file
constexpr size_t kMaxNameLength = 128;
constexpr int64_t kApprovalLifetimeMs = 30000;
constexpr size_t kMaxTransfersPerClient = 16;
constexpr const char* kTempPrefix = ".zelnet-";
constexpr int kMaxFolderDepth = 64;         // folders below a server's folder that count towards its quota
constexpr int kStaleTemporarySeconds = 60;  // a store's temporary file unchanged this long is a crashed store's

const FileTransferManager::StoreOperations kPosixStore{&::write, &::fsync, &::rename};
const FileTransferManager::StoreOperations* storeOps = &kPosixStore;

// ".zelnet-<client>-<tag>": the temporary file of a store.
bool isStoreTemporary(const std::string& name) {
  const size_t prefix = std::strlen(kTempPrefix);
  if (name.rfind(kTempPrefix, 0) != 0) return false;
  const size_t dash = name.find('-', prefix);
  auto digits = [&](size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  return dash != std::string::npos && digits(prefix, dash) && digits(dash + 1, name.size());
}

bool validComponent(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/') return false;
  return true;
}

// Splits a relative path into validated components; false for anything that
// could leave the folder or is not a plain name.
bool splitPath(std::string_view path, std::vector<std::string>& parts) {
  parts.clear();
  if (path.empty()) return true;
  if (path.front() == '/') return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (!validComponent(part)) return false;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string joinPath(const std::string& root, const std::vector<std::string>& parts, size_t count) {
  std::string p = root;
  for (size_t i = 0; i < count; ++i) {
    p += '/';
    p += parts[i];
  }
  return p;
}

bool makeFolders(const std::string& path) {
  // mkdir -p, refusing anything on the way that is not a real folder.
  std::string partial;
  size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    partial = "";
    start = 1;
  }
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    if (!partial.empty()) {
      if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
      struct stat st {};
      if (::stat(partial.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    start = slash + 1;
  }
  return true;
}

std::string safeFolderName(const char* serial) {
  std::string name;
  for (const char* p = serial ? serial : ""; *p && name.size() < 64; ++p) {
    const char ch = *p;
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                       ch == '_' || ch == '.';
    name += plain ? ch : '_';
  }
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "server";
  return name;
}

// Bytes of the regular files below folder. The temporary files of running
// stores (paths in `running`) are left out: they are counted by what they
// wrote. Any other temporary file is a crashed store's: removed once stale,
// counted while it exists. Folders nest at most `depth` deep; deeper ones are
// not counted.
uint64_t folderBytes(const std::string& folder, int depth, const std::vector<std::string>& running) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const time_t staleBefore = std::time(nullptr) - kStaleTemporarySeconds;
  uint64_t total = 0;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      if (isStoreTemporary(name)) {
        if (std::find(running.begin(), running.end(), path) != running.end()) continue;
        if (st.st_mtim.tv_sec < staleBefore && ::unlink(path.c_str()) == 0) continue;
      }
      total += uint64_t(st.st_size);
    } else if (S_ISDIR(st.st_mode) && depth > 0) {
      total += folderBytes(path, depth - 1, running);
    }
  }
  ::closedir(dir);
  return total;
}

std::string defaultFileRoot() {
  std::string base;
  if (const char* a = std::getenv("APPDATA"); a && *a)
    base = a;
  else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::string(h) + "/.config";
  else
    return std::string();
  return base + "/Korvalis/Vemla/Files";
}

}  // namespace

struct FileTransferManager::Impl {
  NetworkManager& network;

  // ---- client side -------------------------------------------------------
  enum class ClientState { Requesting, Sending, Draining, Receiving, StartFailed };

  struct ClientTransfer {
    uint32_t tag = 0;
    uint32_t linkId = 0;
    uint32_t serverId = 0;
    IFileTransferCallbacks* callbacks = nullptr;
    bool receiving = false;
    ClientState state = ClientState::Requesting;
    FileRequestPacket request{};
    int64_t lastActivity = 0;
    uint32_t inFlight = 0;
  };
  std::vector<ClientTransfer> clientTransfers;
  uint32_t nextTag = 1;

  // ---- device side -------------------------------------------------------
  struct DeviceTransfer {
    uint32_t serverId = 0;
    uint32_t clientId = 0;
    uint32_t tag = 0;
    uint32_t operation = 0;
    bool storing = false;
    int fd = -1;
    std::string tempPath, finalPath;
    bool compressed = false;
    std::unique_ptr<TransferInflater> inflater;  // compressed store
    std::unique_ptr<TransferDeflater> deflater;  // compressed retrieve
    std::vector<uint8_t> pending;                // store: received bytes not yet written
    std::string memory;                          // listing text
    size_t memoryOffset = 0;
    bool fromMemory = false;
    uint32_t position = 0;  // bytes of the stream sent or received
    uint32_t total = 0;
    uint64_t written = 0;
    bool overQuota = false;
    uint32_t inFlight = 0;
    bool lastSent = false;
    int64_t lastActivity = 0;
  };
  std::vector<DeviceTransfer*> deviceTransfers;

  struct Approval {
    uint32_t serverId, clientId, tag;
    int64_t at;
  };
  std::vector<Approval> approvals;

  // Bytes of the stored files of each server: measured when a store starts,
  // then kept up to date as stores complete and files are deleted.
  std::map<uint32_t, uint64_t> storedBytes;

  explicit Impl(NetworkManager& n) : network(n) {}

  ~Impl() {
    for (DeviceTransfer* t : deviceTransfers) discard(t);
    deviceTransfers.clear();
  }

  // ---- client helpers ----------------------------------------------------

  ClientTransfer* findClient(uint32_t tag) {
    for (auto& t : clientTransfers)
      if (t.tag == tag) return &t;
    return nullptr;
  }

  // Removes the transfer and calls its finish(); nothing of it is touched after.
  void endClient(uint32_t tag) {
    for (auto it = clientTransfers.begin(); it != clientTransfers.end(); ++it)
      if (it->tag == tag) {
        IFileTransferCallbacks* cb = it->callbacks;
        clientTransfers.erase(it);
        cb->finish();
        return;
      }
  }

  void sendAck(uint32_t sender, uint32_t receiver, uint32_t tag, uint32_t offset, int16_t status, bool deviceSide) {
    FileAckPacket ack{};
    ack.header = {kPacketAF, sizeof ack, sender, receiver};
    ack.tag = tag;
    ack.offset = offset;
    ack.status = status;
    // An acknowledgement that cannot go out ends in the transfer's time-out.
    if (deviceSide)
      (void)network.sendPacket(&ack.header, 0);
    else
      (void)network.send(&ack.header, 0);
  }

  // Ends a transfer that failed: the callbacks see a status-2 chunk first,
  // so that a store whose last chunk went out does not count as done.
  void failClient(uint32_t tag) {
    if (ClientTransfer* t = findClient(tag)) {
      const FileReplyPacket chunk = failureChunk(*t);
      IFileTransferCallbacks* cb = t->callbacks;
      (void)cb->take(chunk);  // the transfer ends either way
      endClient(tag);
    }
  }

  // Tells the device (when it knows of the transfer) and fails the transfer.
  void abortClient(uint32_t tag) {
    if (ClientTransfer* t = findClient(tag)) {
      if (t->state != ClientState::StartFailed) sendAck(t->linkId, t->serverId, t->tag, 0, kFileStatusError, false);
      failClient(tag);
    }
  }

  static FileReplyPacket failureChunk(const ClientTransfer& t) {
    FileReplyPacket chunk{};
    chunk.header = {kPacketDF, sizeof chunk, t.serverId, t.linkId};
    chunk.tag = t.tag;
    chunk.status = kFileStatusError;
    return chunk;
  }

  int32_t clientRecord(const PacketHeader* packet) {
    if (packet->code == kPacketDF) {
      if (packet->size != sizeof(FileReplyPacket)) return -1;
      const auto* chunk = reinterpret_cast<const FileReplyPacket*>(packet);
      if (chunk->length > kFileChunkSize) return -1;
      ClientTransfer* t = findClient(chunk->tag);
      if (!t || t->serverId != packet->sender || (packet->receiver != t->linkId)) return -1;
      t->lastActivity = network.now();
      const uint32_t tag = t->tag;
      if (t->state == ClientState::Requesting) {
        if (chunk->status == kFileStatusSubscribed) {
          FileStartPacket start = t->request;
          start.header.code = kPacketSF;
          t->state = t->receiving ? ClientState::Receiving : ClientState::Sending;
          if (network.send(&start.header, 0) != 0) failClient(tag);
          return 0;
        }
        if (!(t->receiving && (chunk->status == kFileStatusMore || chunk->status == kFileStatusLast))) {
          // Refused by the device.
          if (!t->receiving) {
            failClient(tag);
            return 0;
          }
          (void)t->callbacks->take(*chunk);  // the transfer ends either way
          endClient(tag);
          return 0;
        }
        t->state = ClientState::Receiving;
      }
      if (t->state != ClientState::Receiving) {
        if (chunk->status == kFileStatusError) failClient(tag);  // the device could not start or continue the store
        return 0;
      }
      IFileTransferCallbacks* cb = t->callbacks;
      const bool taken = cb->take(*chunk);
      t = findClient(tag);  // the callee may have cancelled
      if (!t) return 0;
      if (chunk->status != kFileStatusMore && chunk->status != kFileStatusLast) {
        endClient(tag);
        return 0;
      }
      if (!taken) {  // the callee failed already: tell the device and end
        sendAck(t->linkId, t->serverId, tag, 0, kFileStatusError, false);
        endClient(tag);
        return 0;
      }
      if (chunk->status == kFileStatusLast) {
        endClient(tag);
        return 0;
      }
      sendAck(t->linkId, t->serverId, tag, chunk->offset + chunk->length, kFileStatusMore, false);
      return 0;
    }
    if (packet->code == kPacketAF) {
      if (packet->size != sizeof(FileAckPacket)) return -1;
      const auto* ack = reinterpret_cast<const FileAckPacket*>(packet);
      ClientTransfer* t = findClient(ack->tag);
      if (!t || t->serverId != packet->sender || packet->receiver != t->linkId) return -1;
      t->lastActivity = network.now();
      const uint32_t tag = t->tag;
      if (ack->status == kFileStatusError) {
        failClient(tag);
        return 0;
      }
      if (t->state == ClientState::Sending || t->state == ClientState::Draining) {
        if (ack->status == kFileStatusMore && t->inFlight > 0)
          --t->inFlight;
        else if (ack->status == kFileStatusLast && t->state == ClientState::Draining) {
          // The device has the whole file: the store is done only now.
          FileReplyPacket confirmed{};
          confirmed.header = {kPacketDF, sizeof confirmed, t->serverId, t->linkId};
          confirmed.tag = tag;
          confirmed.offset = ack->offset;
          confirmed.total = ack->total;
          confirmed.status = kFileStatusLast;
          IFileTransferCallbacks* cb = t->callbacks;
          (void)cb->take(confirmed);  // the transfer ends either way
          endClient(tag);
        }
      }
      return 0;
    }
    return -1;  // "SF" is never sent to a client
  }

  void pumpClient() {
    const int64_t now = network.now();
    std::vector<uint32_t> tags;
    for (auto& t : clientTransfers) tags.push_back(t.tag);
    for (uint32_t tag : tags) {
      ClientTransfer* t = findClient(tag);
      if (!t) continue;
      if (t->state == ClientState::StartFailed) {
        failClient(tag);
        continue;
      }
      if (now - t->lastActivity > network.getSettings().transferTimeoutMs) {
        network.report("file transfer %u timed out", tag);
        abortClient(tag);
        continue;
      }
      while (t && t->state == ClientState::Sending && t->inFlight < kWindow) {
        FileReplyPacket chunk{};
        chunk.header = {kPacketDF, sizeof chunk, t->linkId, t->serverId};
        chunk.tag = tag;
        chunk.status = kFileStatusMore;
        IFileTransferCallbacks* cb = t->callbacks;
        const bool ok = cb->fill(chunk);
        t = findClient(tag);
        if (!t) break;
        if (!ok || chunk.length > kFileChunkSize) {
          abortClient(tag);
          break;
        }
        chunk.header = {kPacketDF, sizeof chunk, t->linkId, t->serverId};
        chunk.tag = tag;
        if (network.send(&chunk.header, 0) != 0) {
          failClient(tag);
          break;
        }
        ++t->inFlight;
        t->lastActivity = now;
        if (chunk.status == kFileStatusLast) {
          t->state = ClientState::Draining;
        } else if (chunk.status != kFileStatusMore) {
          failClient(tag);  // local read error: the device discards what it has
          break;
        }
      }
    }
  }

  // ---- device helpers ----------------------------------------------------

  void discard(DeviceTransfer* t) {
    if (t->fd >= 0) ::close(t->fd);
    if (t->storing && !t->tempPath.empty()) ::unlink(t->tempPath.c_str());
    delete t;
  }

  void removeDevice(DeviceTransfer* t) {
    deviceTransfers.erase(std::remove(deviceTransfers.begin(), deviceTransfers.end(), t), deviceTransfers.end());
    discard(t);
  }

  DeviceTransfer* findDevice(uint32_t serverId, uint32_t clientId, uint32_t tag) {
    for (DeviceTransfer* t : deviceTransfers)
      if (t->serverId == serverId && t->clientId == clientId && t->tag == tag) return t;
    return nullptr;
  }

  void reply(uint32_t serverId, uint32_t clientId, uint32_t tag, int16_t status) {
    FileReplyPacket r{};
    r.header = {kPacketDF, sizeof r, serverId, clientId};
    r.tag = tag;
    r.status = status;
    (void)network.sendPacket(&r.header, 0);  // a client that is gone needs no answer
  }

  // What the server's files take now: the stored files and what running
  // stores wrote so far.
  uint64_t bytesInUse(uint32_t serverId) const {
    auto it = storedBytes.find(serverId);
    uint64_t total = it == storedBytes.end() ? 0 : it->second;
    for (const DeviceTransfer* t : deviceTransfers)
      if (t->serverId == serverId && t->storing) total += t->written;
    return total;
  }

  std::string serverRoot(uint32_t serverId) {
    std::string root = network.getSettings().fileRoot;
    if (root.empty()) root = defaultFileRoot();
    if (root.empty()) return std::string();
    root += '/';
    root += safeFolderName(network.serverSerial(serverId));
    return makeFolders(root) ? root : std::string();
  }

  // Performs the operation of an approved "SF"; answers the status to send
  // at once (0/2), or 1 when a transfer now runs.
  int16_t startDevice(uint32_t serverId, uint32_t clientId, const FileStartPacket& start) {
    const std::string root = serverRoot(serverId);
    if (root.empty()) {
      network.report("no folder for the files of server %u", serverId);
      return kFileStatusError;
    }
    std::vector<std::string> parts;
    if (!splitPath(readText(start.path), parts)) {
      std::string shown(readText(start.path));
      for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
      network.report("refused file path \"%s\"", shown.c_str());
      return kFileStatusError;
    }
    const uint32_t op = start.operation;
    if (parts.empty() && op != kFileList) return kFileStatusError;
    const std::string path = joinPath(root, parts, parts.size());
    auto t = std::make_unique<DeviceTransfer>();
    t->serverId = serverId;
    t->clientId = clientId;
    t->tag = start.tag;
    t->operation = op;
    t->lastActivity = network.now();

    if (op == kFileStore || op == kFileStoreCompressed) {
      const std::string folder = joinPath(root, parts, parts.size() - 1);
      // A file in a folder deeper than the quota counts, or in one named
      // like a temporary file, would escape the quota.
      if (parts.size() - 1 > size_t(kMaxFolderDepth)) return kFileStatusError;
      for (const std::string& part : parts)
        if (part.rfind(kTempPrefix, 0) == 0) return kFileStatusError;
      std::vector<std::string> running;
      for (const DeviceTransfer* other : deviceTransfers)
        if (other->storing && !other->tempPath.empty()) running.push_back(other->tempPath);
      storedBytes[serverId] = folderBytes(root, kMaxFolderDepth, running);
      const uint64_t quota = network.getSettings().fileQuotaBytes;
      if (bytesInUse(serverId) >= quota) {
        network.report("refused a store of client %u: the files of server %u fill their quota of %llu bytes", clientId,
                       serverId, static_cast<unsigned long long>(quota));
        return kFileStatusError;
      }
      if (!makeFolders(folder)) return kFileStatusError;
      struct stat st {};
      if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kFileStatusError;
      t->storing = true;
      t->finalPath = path;
      t->tempPath = folder + "/" + kTempPrefix + std::to_string(clientId) + "-" + std::to_string(start.tag);
      t->fd = ::open(t->tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (t->fd < 0) return kFileStatusError;
      if (op == kFileStoreCompressed) {
        t->inflater = std::make_unique<TransferInflater>();
        if (!t->inflater->ready()) {
          ::close(t->fd);
          ::unlink(t->tempPath.c_str());
          return kFileStatusError;
        }
        t->compressed = true;
      }
      deviceTransfers.push_back(t.release());
      return kFileStatusMore;
    }
    if (op == kFileRetrieve || op == kFileRetrieveCompressed) {
      t->fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      struct stat st {};
      if (t->fd < 0 || ::fstat(t->fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > 0xFFFFFFFFull) {
        if (t->fd >= 0) ::close(t->fd);
        return kFileStatusError;
      }
      t->total = uint32_t(st.st_size);
      if (op == kFileRetrieveCompressed) {
        t->deflater = std::make_unique<TransferDeflater>();
        if (!t->deflater->ready()) {
          ::close(t->fd);
          return kFileStatusError;
        }
        t->compressed = true;
        t->total = 0;  // the compressed size is not known beforehand
      }
      deviceTransfers.push_back(t.release());
      return kFileStatusMore;
    }
    if (op == kFileList) {
      DIR* dir = ::opendir(path.c_str());
      if (!dir) return kFileStatusError;
      std::vector<std::string> lines;
      while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name.rfind(kTempPrefix, 0) == 0) continue;
        if (std::any_of(name.begin(), name.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; })) continue;
        struct stat st {};
        if (::lstat((path + "/" + name).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
          lines.push_back(name + "\n" + "d 0 " + name + "\n");
        else if (S_ISREG(st.st_mode))
          lines.push_back(name + "\n" + "f " + std::to_string(uint64_t(st.st_size)) + " " + name + "\n");
      }
      ::closedir(dir);
      std::sort(lines.begin(), lines.end());
      for (const std::string& l : lines) t->memory += l.substr(l.find('\n') + 1);
      if (t->memory.size() > kMaxStoredFile) return kFileStatusError;
      t->fromMemory = true;
      t->total = uint32_t(t->memory.size());
      deviceTransfers.push_back(t.release());
      return kFileStatusMore;
    }
    if (op == kFileDelete) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) return kFileStatusError;
      const int rc = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
      if (rc == 0 && S_ISREG(st.st_mode)) release(serverId, uint64_t(st.st_size));
      return rc == 0 ? kFileStatusLast : kFileStatusError;
    }
    if (op == kFileRename) {
      const std::string newName(readText(start.argument));
      if (!validComponent(newName) || newName.rfind(kTempPrefix, 0) == 0) return kFileStatusError;
      const std::string target = joinPath(root, parts, parts.size() - 1) + "/" + newName;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || ::lstat(target.c_str(), &st) == 0) return kFileStatusError;
      return ::rename(path.c_str(), target.c_str()) == 0 ? kFileStatusLast : kFileStatusError;
    }
    return kFileStatusError;
  }

  // Counts the bytes of a stored file that is gone (deleted or replaced).
  void release(uint32_t serverId, uint64_t bytes) {
    auto it = storedBytes.find(serverId);
    if (it != storedBytes.end()) it->second = it->second > bytes ? it->second - bytes : 0;
  }

  // Writes received bytes of a store; false on failure, over the cap of a
  // file or over the quota of the server's files.
  bool writeStored(DeviceTransfer& t, const uint8_t* data, size_t length) {
    const uint64_t quota = network.getSettings().fileQuotaBytes;
    auto writeAll = [&](const uint8_t* p, size_t n) {
      if (t.written + n > kMaxStoredFile) return false;
      if (bytesInUse(t.serverId) + n > quota) {
        if (!t.overQuota)
          network.report("store of client %u refused: the files of server %u would pass their quota of %llu bytes",
                         t.clientId, t.serverId, static_cast<unsigned long long>(quota));
        t.overQuota = true;
        return false;
      }
      // Gathered into blocks: one write for many chunks.
      t.pending.insert(t.pending.end(), p, p + n);
      t.written += uint64_t(n);
      return t.pending.size() < kWriteBlock || flushStored(t);
    };
    if (!t.compressed) return writeAll(data, length);
    // The inflater refuses anything after the stream's end.
    return t.inflater->take(data, length, [&](const uint8_t* p, size_t n) { return writeAll(p, n); });
  }

  // Writes the gathered bytes of a store to its temporary file.
  static bool flushStored(DeviceTransfer& t) {
    const uint8_t* p = t.pending.data();
    size_t n = t.pending.size();
    while (n > 0) {
      const ssize_t w = storeOps->write(t.fd, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      n -= size_t(w);
    }
    t.pending.clear();
    return true;
  }

  bool finishStore(DeviceTransfer& t) {
    if (t.compressed && !t.inflater->complete()) return false;  // the stream did not end
    if (!flushStored(t)) return false;
    // On the disk before it takes its name: a crash right after the rename
    // must not leave an empty or partial file under the final name.
    if (storeOps->fsync(t.fd) != 0) return false;
    const int fd = t.fd;
    t.fd = -1;
    if (::close(fd) != 0) return false;
    struct stat old {};
    const bool replaces = ::lstat(t.finalPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (storeOps->rename(t.tempPath.c_str(), t.finalPath.c_str()) != 0) return false;
    t.tempPath.clear();
    // The rename is on the disk once the folder is; the file is in place either way.
    const size_t slash = t.finalPath.rfind('/');
    const int folder = ::open(slash == std::string::npos ? "." : t.finalPath.substr(0, slash).c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      (void)::fsync(folder);
      ::close(folder);
    }
    // The new file now counts among the stored ones, the one it replaced no longer.
    storedBytes[t.serverId] += t.written;
    if (replaces) release(t.serverId, uint64_t(old.st_size));
    t.written = 0;
    return true;
  }

  // Fills the next chunk of a device-side send; false on a read failure.
  bool produce(DeviceTransfer& t, FileReplyPacket& chunk) {
    chunk.offset = t.position;
    chunk.total = t.total;
    size_t n = 0;
    bool last = false;
    if (t.fromMemory) {
      n = std::min<size_t>(kFileChunkSize, t.memory.size() - t.memoryOffset);
      std::memcpy(chunk.data, t.memory.data() + t.memoryOffset, n);
      t.memoryOffset += n;
      last = t.memoryOffset >= t.memory.size();
    } else if (!t.compressed) {
      const size_t want = std::min<size_t>(kFileChunkSize, t.total - t.position);
      while (n < want) {
        const ssize_t r = ::read(t.fd, chunk.data + n, want - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        n += size_t(r);
      }
      last = n < want || t.position + n >= t.total;
    } else {
      const int64_t produced = t.deflater->produce(chunk.data, kFileChunkSize, [&](uint8_t* block, size_t room) {
        while (true) {
          const ssize_t r = ::read(t.fd, block, room);
          if (r < 0 && errno == EINTR) continue;
          return int64_t(r);
        }
      });
      if (produced < 0) return false;
      n = size_t(produced);
      last = t.deflater->ended();
    }
    chunk.length = uint16_t(n);
    t.position += uint32_t(n);
    chunk.status = last ? kFileStatusLast : kFileStatusMore;
    return true;
  }

  void pumpDevice() {
    const int64_t now = network.now();
    std::vector<DeviceTransfer*> list = deviceTransfers;
    for (DeviceTransfer* t : list) {
      if (std::find(deviceTransfers.begin(), deviceTransfers.end(), t) == deviceTransfers.end()) continue;
      if (now - t->lastActivity > network.getSettings().transferTimeoutMs) {
        network.report("file transfer %u of client %u timed out", t->tag, t->clientId);
        sendAck(t->serverId, t->clientId, t->tag, 0, kFileStatusError, true);
        removeDevice(t);
        continue;
      }
      bool ended = false;
      while (!t->storing && !t->lastSent && t->inFlight < kWindow) {
        FileReplyPacket chunk{};
        chunk.header = {kPacketDF, sizeof chunk, t->serverId, t->clientId};
        chunk.tag = t->tag;
        if (!produce(*t, chunk)) {
          chunk.length = 0;
          chunk.status = kFileStatusError;
        }
        if (network.sendPacket(&chunk.header, 0) != 0 || chunk.status != kFileStatusMore) {
          ended = true;  // the last chunk (or a failure) is out: nothing more to do
          break;
        }
        ++t->inFlight;
        t->lastActivity = now;
      }
      if (ended) removeDevice(t);
    }
    approvals.erase(std::remove_if(approvals.begin(), approvals.end(),
                                   [&](const Approval& a) { return now - a.at > kApprovalLifetimeMs; }),
                    approvals.end());
  }

  int32_t deviceRecord(uint32_t serverId, uint32_t clientId, const PacketHeader* packet) {
    if (!network.isRegisteredServer(serverId)) return -1;
    if (packet->code == kPacketSF) {
      if (packet->size != sizeof(FileStartPacket)) return -1;
      const auto* start = reinterpret_cast<const FileStartPacket*>(packet);
      if (!isTerminated(start->path) || !isTerminated(start->argument)) return -1;
      auto a = std::find_if(approvals.begin(), approvals.end(), [&](const Approval& x) {
        return x.serverId == serverId && x.clientId == clientId && x.tag == start->tag;
      });
      const size_t running = size_t(std::count_if(deviceTransfers.begin(), deviceTransfers.end(),
                                                  [&](const DeviceTransfer* t) { return t->clientId == clientId; }));
      if (running >= kMaxTransfersPerClient) {
        network.report("refused a file transfer: client %u runs too many", clientId);
        reply(serverId, clientId, start->tag, kFileStatusError);
        return -1;
      }
      if (a == approvals.end() || findDevice(serverId, clientId, start->tag)) {
        network.report("refused a file transfer the server did not accept (client %u)", clientId);
        reply(serverId, clientId, start->tag, kFileStatusError);
        return -1;
      }
      approvals.erase(a);
      const int16_t status = startDevice(serverId, clientId, *start);
      if (status != kFileStatusMore) reply(serverId, clientId, start->tag, status);
      return status == kFileStatusError ? -1 : 0;
    }
    if (packet->code == kPacketDF) {
      if (packet->size != sizeof(FileReplyPacket)) return -1;
      const auto* chunk = reinterpret_cast<const FileReplyPacket*>(packet);
      DeviceTransfer* t = findDevice(serverId, clientId, chunk->tag);
      if (!t || !t->storing || chunk->length > kFileChunkSize) return -1;
      t->lastActivity = network.now();
      if (chunk->status == kFileStatusError) {
        removeDevice(t);
        return 0;
      }
      const bool last = chunk->status == kFileStatusLast;
      const bool ok = (chunk->status == kFileStatusMore || last) && chunk->offset == t->position &&
                      writeStored(*t, chunk->data, chunk->length) && (!last || finishStore(*t));
      if (!ok) {
        network.report("store of client %u failed", clientId);
        sendAck(serverId, clientId, t->tag, t->position, kFileStatusError, true);
        removeDevice(t);
        return -1;
      }
      t->position += chunk->length;
      sendAck(serverId, clientId, t->tag, t->position, last ? kFileStatusLast : kFileStatusMore, true);
      if (last) removeDevice(t);
      return 0;
    }
    if (packet->code == kPacketAF) {
      if (packet->size != sizeof(FileAckPacket)) return -1;
      const auto* ack = reinterpret_cast<const FileAckPacket*>(packet);
      DeviceTransfer* t = findDevice(serverId, clientId, ack->tag);
      if (!t) return -1;
      t->lastActivity = network.now();
      if (ack->status == kFileStatusError)
        removeDevice(t);
      else if (ack->status == kFileStatusMore && t->inFlight > 0)
        --t->inFlight;
      return 0;
    }
    return -1;
  }
};

// ---------------------------------------------------------------------------

FileTransferManager::FileTransferManager(NetworkManager& network) : d(std::make_unique<Impl>(network)) {}

FileTransferManager::~FileTransferManager() { onStop(); }

int32_t FileTransferManager::handleRecord(void* context, const PacketHeader* packet) {
  if (!packet) return -1;
  const DeliveryContext* ctx = asDeliveryContext(context, &d->network);
  if (ctx && ctx->deviceSide) return d->deviceRecord(ctx->serverId, ctx->clientId, packet);
  return d->clientRecord(packet);
}

int32_t FileTransferManager::filePacket(void* context, const PacketHeader* packet) {
  if (!packet) return -1;
  const DeliveryContext* ctx = asDeliveryContext(context, &d->network);
  if (ctx && !ctx->deviceSide) return d->clientRecord(packet);
  if (ctx) return d->deviceRecord(ctx->serverId, ctx->clientId, packet);
  return d->deviceRecord(packet->receiver, packet->sender, packet);
}

int32_t FileTransferManager::startRequest(const FileRequestPacket& request, IFileTransferCallbacks* callbacks,
                                          bool receiving) {
  if (!callbacks || !isTerminated(request.path) || !isTerminated(request.argument)) return -1;
  for (auto& t : d->clientTransfers)
    if (t.callbacks == callbacks) return -1;
  Impl::ClientTransfer t;
  t.tag = d->nextTag++;
  if (d->nextTag == 0) d->nextTag = 1;
  t.linkId = request.header.sender;
  t.serverId = request.header.receiver;
  t.callbacks = callbacks;
  t.receiving = receiving;
  t.request = request;
  t.request.header.code = kPacketRF;
  t.request.header.size = sizeof(FileRequestPacket);
  t.request.tag = t.tag;
  t.lastActivity = d->network.now();
  if (d->network.send(&t.request.header, 0) != 0)
    t.state = Impl::ClientState::StartFailed;  // finished in the next pump
  d->clientTransfers.push_back(t);
  return 0;
}

int32_t FileTransferManager::cancel(IFileTransferCallbacks* callbacks) {
  for (auto& t : d->clientTransfers)
    if (t.callbacks == callbacks) {
      d->abortClient(t.tag);
      return 0;
    }
  return -1;
}

int32_t FileTransferManager::endOfLink(uint32_t linkId, int32_t) {
  std::vector<uint32_t> tags;
  for (auto& t : d->clientTransfers)
    if (t.linkId == linkId) tags.push_back(t.tag);
  for (uint32_t tag : tags) d->abortClient(tag);
  return 0;
}

int32_t FileTransferManager::clientGone(uint32_t clientId, int32_t) {
  std::vector<Impl::DeviceTransfer*> gone;
  for (auto* t : d->deviceTransfers)
    if (t->clientId == clientId) gone.push_back(t);
  for (auto* t : gone) d->removeDevice(t);
  d->approvals.erase(std::remove_if(d->approvals.begin(), d->approvals.end(),
                                    [&](const Impl::Approval& a) { return a.clientId == clientId; }),
                     d->approvals.end());
  return 0;
}

void FileTransferManager::onPump() {
  d->pumpClient();
  d->pumpDevice();
}

void FileTransferManager::onApproved(uint32_t serverId, uint32_t clientId, uint32_t tag) {
  if (d->approvals.size() >= 1024) d->approvals.erase(d->approvals.begin());  // the oldest goes first
  d->approvals.push_back({serverId, clientId, tag, d->network.now()});
}

void FileTransferManager::onServerLost(uint32_t serverId) {
  std::vector<uint32_t> tags;
  for (auto& t : d->clientTransfers)
    if (t.serverId == serverId) tags.push_back(t.tag);
  for (uint32_t tag : tags) d->failClient(tag);
}

void FileTransferManager::onServerRemoved(uint32_t serverId) {
  std::vector<Impl::DeviceTransfer*> gone;
  for (auto* t : d->deviceTransfers)
    if (t->serverId == serverId) gone.push_back(t);
  for (auto* t : gone) d->removeDevice(t);
  d->approvals.erase(std::remove_if(d->approvals.begin(), d->approvals.end(),
                                    [&](const Impl::Approval& a) { return a.serverId == serverId; }),
                     d->approvals.end());
  d->storedBytes.erase(serverId);
}

void FileTransferManager::onStop() {
  while (!d->clientTransfers.empty()) d->failClient(d->clientTransfers.front().tag);
  for (auto* t : d->deviceTransfers) d->discard(t);
  d->deviceTransfers.clear();
  d->approvals.clear();
}

void FileTransferManager::setStoreOperations(const StoreOperations* operations) {
  storeOps = operations ? operations : &kPosixStore;
}

void FileTransferManager::forgetClientTransfers() { d->clientTransfers.clear(); }

bool FileTransferManager::hasTimedWork() const { return !d->clientTransfers.empty() || !d->deviceTransfers.empty(); }

bool FileTransferManager::busyWith(uint32_t serverId) const {
  for (auto& t : d->clientTransfers)
    if (t.serverId == serverId) return true;
  return false;
}

}  // namespace Korvalis::ZEL
