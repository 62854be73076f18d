// The network manager as the application calls it: discovery, links and
// records. Obtained from ZELGetNetworkManager() (process-wide) or from a
// NetworkManager of one's own.
//
// No threads: every listener and handler is called from inside pump(), on
// the caller's thread. Results are 0 on success unless stated otherwise.
#pragma once

#include <poll.h>

#include <cstdint>

#include "platform/zelnet/ierrorlistener.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/iserverlistener.h"
#include "platform/zelnet/serverrecord.h"
#include "platform/zelnet/transportrecords.h"

namespace Korvalis::ZEL {

class INetworkManager {
 public:
  // Opens the discovery socket, on the first free announcement port (where
  // servers that register announce themselves), and sends the first probe
  // round; without a server listener or link handler yet, both wait for the
  // first. 0 on success (also when already started); -1 when no socket
  // could be made.
  [[nodiscard]] virtual int32_t start(int32_t flags) = 0;
  // Sends the output still queued (finishing connections under way; half a
  // second at most), then closes every socket and forgets servers, links
  // and transfers (pending file transfers get finish()). Listeners and link
  // handlers stay registered. The manager can be started again.
  virtual void stop() = 0;
  // The name this machine announces for its servers (ASCII, cut to 63 bytes).
  virtual void setLocalName(const char* name) = 0;

  // Listeners are lent: they must stay alive until removed. Adding one
  // that is already there, or removing one that is not, answers -1.
  [[nodiscard]] virtual int32_t addServerListener(IServerListener* listener) = 0;
  [[nodiscard]] virtual int32_t removeServerListener(IServerListener* listener) = 0;
  [[nodiscard]] virtual int32_t addErrorListener(IErrorListener* listener) = 0;
  [[nodiscard]] virtual int32_t removeErrorListener(IErrorListener* listener) = 0;

  // Fills `record` for an available server. -1 when the server is not
  // known or record.size is smaller than sizeof(ServerRecord).
  [[nodiscard]] virtual int32_t getServerRecord(uint32_t serverId, ServerRecord& record) = 0;

  // Sends and receives what is due and delivers what arrived: server
  // reports, error reports and records, in arrival order per connection.
  // A connection whose records may cost much decoding (compressed bodies,
  // counted as what they may inflate to) delivers at most about one
  // largest body's worth per pass; the rest waits for the next pass, which
  // getTimeout() then asks for at once, so one device never holds up the
  // others or the caller's own work between passes. Every
  // server that becomes available or unavailable is also a report line
  // ("server <id> available: <model> (type <type>, serial <serial>) at
  // <address>:<port>", "server <id> unavailable: <why>").
  virtual void pump() = 0;
  // Probes every discovery port now (and restarts the probe rhythm).
  [[nodiscard]] virtual int32_t rescan(int32_t flags) = 0;
  // Reports error kErrorConnectionDropped (flag 1) for every available
  // server, delivered in the next pump: lets the user interface show its
  // error state without a real failure.
  virtual void simulateErrors() = 0;

  // Registers a link handler and writes its new link id (1, 2, ... per
  // manager). The handler is lent until removeLinkHandler.
  [[nodiscard]] virtual int32_t addLinkHandler(uint32_t& linkId, IEventHandler* handler) = 0;
  // Removes the handler: its links close, its file transfers end. -1 when unknown.
  [[nodiscard]] virtual int32_t removeLinkHandler(IEventHandler* handler) = 0;
  // open 1: opens the link to an available server (connecting when needed);
  // records from that server for this link, and meter records (receiver 0),
  // are then delivered to the link's handler. open 0: closes it; the
  // connection stays for Settings::linkGraceMs after the last link closed,
  // so a record sent right after closing ("Unsubscribe") still goes out.
  // `wasOpen` is the caller's own idea of the previous state and is not
  // relied on. -1 for an unknown link id or server.
  [[nodiscard]] virtual int32_t openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t wasOpen) = 0;
  // Sends one record to the server named by packet->receiver, from the link
  // named by packet->sender (a link id of this manager). The record (and a
  // message record's body) is copied before the call returns. -1 for a
  // malformed record (size field not the code's fixed size, message body
  // over kMaxMessageBody), an unknown link or an unknown server.
  [[nodiscard]] virtual int32_t send(const PacketHeader* packet, int32_t flags) = 0;
  // Takes a record a link handler did not handle: "AF", "DF" and "SF" go to
  // the file transfer manager (its result is answered); others are dropped
  // and answer 0.
  virtual int32_t defaultHandling(void* context, const PacketHeader* packet) = 0;
  // suspend: stops probing (servers are not timed out while the
  // application is inactive); links keep working. resume: probes at once
  // and every round again.
  virtual void resume(int32_t flags) = 0;
  virtual void suspend(int32_t milliseconds) = 0;

  // Waiting instead of spinning: fills up to `capacity` entries with the
  // descriptors and events the manager waits for and answers how many
  // there are (call again with more room when the answer exceeds capacity).
  // The descriptors stay the manager's; they change after any call.
  virtual int32_t getPollDescriptors(pollfd* fds, int32_t capacity) = 0;
  // Milliseconds until the manager has timed work (probes, time-outs,
  // grace ends, records waiting for their pass); -1 when none.
  virtual int32_t getTimeout() = 0;
  // Waits up to `milliseconds` (or less, for timed work) until a
  // descriptor is ready. Answers the number of ready descriptors, 0 on
  // time-out. Does not deliver anything: call pump() afterwards.
  virtual int32_t wait(int32_t milliseconds) = 0;

 protected:
  ~INetworkManager() = default;
};

}  // namespace Korvalis::ZEL
