// The network library's one implementation of both manager interfaces, over
// UDP (discovery) and TCP (links) sockets.
//
// ZELGetNetworkManager() answers a process-wide instance (never destroyed,
// so that whatever is let go of at exit may still call it); tests and tools
// may make instances of their own (each with its own settings, sockets,
// servers, links and file transfer manager), e.g. a server and a client in
// one process over real loopback sockets.
//
// Wire formats (ours):
// - Discovery datagrams (UDP, on Settings::discoveryAddress): a probe
//   {magic "ZELd", u16 version 1, u16 kind 1, u32 client nonce}, sent by
//   clients to every discovery port; an announcement {magic, version, kind
//   2, u32 server id, u16 TCP port, u16 0, u32 boot nonce, u32 flags, char
//   model[64], deviceType[16], classId[40], serial[64], hostName[64]},
//   answered to every probe and sent to every announcement port when a
//   server registers; a goodbye {magic, version, kind 3, u32 server id, u32
//   boot nonce}, sent to recent probers and to every announcement port when
//   a server unregisters. Clients take announcements and goodbyes only from
//   a discovery port of the discovery address, and connect only to the
//   address they came from; a new server id from a port ends the server
//   that spoke from it before. Anything else is dropped with a report line.
// - TCP frames: u32 length (of what follows) | u8 kind | bytes.
//   kind 1 hello, client -> server, first frame: {magic, u16 version, u16 0,
//   u32 server id}; a server id other than the listener's closes the connection.
//   kind 2 link, client -> server: {u32 link id, u32 open (1) / close (0)}.
//   kind 3 record: a fixed record as it stands, or a message record as its
//   24-byte wire form (body reference 0) followed by its body.
//   A frame longer than 5 + 24 + kMaxMessageBody, an unknown kind, or a
//   record that fails its check closes that connection with a report line.
//
// Limits: message bodies up to kMaxMessageBody (16 MiB) each way; at most
// 64 MiB of output waiting for a peer that does not read (then the
// connection is dropped); at most Settings::maxBufferedInput (64 MiB) of
// partial input frames for all connections together (past it, the
// connection holding the most is closed); at most 256 accepted connections per manager and
// 1024 open links per connection (closed ones are forgotten, oldest first, to
// make room); at most one server known per discovery port
// (a server is forgotten once unavailable); a connection must greet within
// 10 s. Defaults of Settings: discovery on 127.0.0.1, discovery ports
// 29870..29933 (64 servers), announcement ports 29934..29949 (16 clients
// hear of new servers at once, others at their next round), probe every
// 1000 ms, unavailable after 3 missed rounds, link grace 2000 ms.
#pragma once

#include <memory>

#include "platform/zelnet/inetworkmanager.h"
#include "platform/zelnet/iservernetworkmanager.h"
#include "platform/zelnet/reportfunction.h"
#include "platform/zelnet/settings.h"

namespace Korvalis::ZEL {

class FileTransferManager;

class NetworkManager final : public INetworkManager, public IServerNetworkManager {
 public:
  explicit NetworkManager(const Settings& settings = Settings());
  // Stops the manager; lent listeners and handlers are not called.
  ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Common to both interfaces.
  [[nodiscard]] int32_t start(int32_t flags) override;
  int32_t getPollDescriptors(pollfd* fds, int32_t capacity) override;
  int32_t getTimeout() override;
  int32_t wait(int32_t milliseconds) override;

  // INetworkManager (application side).
  void stop() override;
  void setLocalName(const char* name) override;
  [[nodiscard]] int32_t addServerListener(IServerListener* listener) override;
  [[nodiscard]] int32_t removeServerListener(IServerListener* listener) override;
  [[nodiscard]] int32_t addErrorListener(IErrorListener* listener) override;
  [[nodiscard]] int32_t removeErrorListener(IErrorListener* listener) override;
  [[nodiscard]] int32_t getServerRecord(uint32_t serverId, ServerRecord& record) override;
  void pump() override;
  [[nodiscard]] int32_t rescan(int32_t flags) override;
  void simulateErrors() override;
  [[nodiscard]] int32_t addLinkHandler(uint32_t& linkId, IEventHandler* handler) override;
  [[nodiscard]] int32_t removeLinkHandler(IEventHandler* handler) override;
  [[nodiscard]] int32_t openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t wasOpen) override;
  [[nodiscard]] int32_t send(const PacketHeader* packet, int32_t flags) override;
  int32_t defaultHandling(void* context, const PacketHeader* packet) override;
  void resume(int32_t flags) override;
  void suspend(int32_t milliseconds) override;

  // IServerNetworkManager (simulator side).
  [[nodiscard]] int32_t registerServer(uint32_t& serverId, IEventHandler* handler,
                                       const ServerRegistration& registration, int32_t flags) override;
  void processEvents() override;
  [[nodiscard]] int32_t sendPacket(const PacketHeader* packet, int32_t flags) override;
  [[nodiscard]] int32_t sendMeterPacket(const PacketHeader* packet) override;
  bool isLocal(uint32_t clientId) override;
  int32_t unhandledPacket(void* context, const PacketHeader* packet) override;
  [[nodiscard]] int32_t unregisterServer(IEventHandler* handler) override;
  void release() override;

  // This instance's file transfer manager (owned by the manager).
  FileTransferManager& getFileTransferManager();
  // Report lines of this instance go to `function` (null: to the
  // process-wide function of ZELSetReportFunction, else to standard output).
  void setReportFunction(ReportFunction function, void* context);
  const Settings& getSettings() const;

  // Used by FileTransferManager.
  void report(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int64_t now() const;                                // monotonic milliseconds
  const char* serverSerial(uint32_t serverId) const;  // null when not registered here
  bool isRegisteredServer(uint32_t serverId) const;

  struct Impl;

 private:
  friend class WireFeed;  // the socket-free test seam (wirefeed.h)
  std::unique_ptr<Impl> d;
};

}  // namespace Korvalis::ZEL
