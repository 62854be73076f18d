#pragma once
// An in-process stand-in for the network library as the client root uses
// it: it keeps a copy of every record sent and hands records to the
// registered link handlers as the pump would.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/zelnet/ifiletransfermanager.h"
#include "platform/zelnet/inetworkmanager.h"
#include "protocol/protocolrecords.h"
#include "remote/protocol/messageattributes.h"

class FakeNetwork final : public Korvalis::ZEL::INetworkManager, public Korvalis::ZEL::IFileTransferManager {
 public:
  struct Sent {
    std::vector<uint8_t> record;  ///< the fixed record, or a message record's 24 bytes
    std::vector<uint8_t> body;    ///< a message record's body
    uint32_t code() const;
    template <class Record>
    const Record& as() const {
      return *reinterpret_cast<const Record*>(record.data());
    }
    /// The decoded message of a message record (empty otherwise).
    ObjectReference<MessageAttributes> message() const;
  };
  struct LinkCall {
    uint32_t linkId, serverId;
    int32_t open, wasOpen;
  };

  // --- what the tests look at ---
  std::vector<Sent> sent;
  std::vector<LinkCall> linkCalls;
  std::vector<Korvalis::ZEL::IEventHandler*> handlers;
  int32_t endOfLinkCalls = 0;
  int32_t fileRecords = 0;
  int32_t defaultHandled = 0;

  // --- discovery ---
  int32_t startResult = 0;  ///< what start answers
  int32_t starts = 0, stops = 0, pumps = 0, rescans = 0, simulatedErrors = 0;
  std::string localName;
  std::vector<Korvalis::ZEL::IServerListener*> serverListeners;
  std::vector<Korvalis::ZEL::IErrorListener*> errorListeners;
  /// The records getServerRecord answers, by server id.
  std::map<uint32_t, Korvalis::ZEL::ServerRecord> records;
  /// Run inside every pump (as the library delivers its callbacks).
  std::function<void()> onPump;
  /// getPollDescriptors and getTimeout answer these.
  std::vector<pollfd> descriptors;
  int descriptorQueries = 0;  ///< getPollDescriptors calls
  int32_t timeout = -1;
  /// A record for a server at address:port (locality 0) with hostName.
  void addServer(uint32_t serverId, const char* address, uint16_t port, const char* hostName = "",
                 int32_t locality = 0);
  /// Every server listener hears of the server (the record must be there).
  void announce(uint32_t serverId, const char* name, const char* type = "SPK", const char* classId = "",
                const char* identifier = "", uint32_t flags = 0);
  void withdraw(uint32_t serverId);
  void change(uint32_t serverId);
  void reportError(int32_t code, const char* address, uint16_t port, uint8_t flag);

  // --- file transfers ---
  struct Request {
    Korvalis::ZEL::FileRequestPacket packet;
    Korvalis::ZEL::IFileTransferCallbacks* callbacks;
    bool receiving;
  };
  int32_t requestResult = 0;  ///< what startRequest answers
  std::vector<Request> requests;
  int32_t cancels = 0;

  /// Hands a record to every registered handler; answers the last answer.
  int32_t deliver(const Korvalis::ZEL::PacketHeader& record);
  /// As deliver, from the device serverId.
  int32_t deliverFrom(uint32_t serverId, const Korvalis::ZEL::PacketHeader& record);
  /// Encodes message with code and delivers it.
  void deliverMessage(const MessageAttributes& message, uint32_t code);
  /// Delivers a message record with a raw body.
  void deliverBody(uint32_t code, const std::vector<uint8_t>& body);

  /// Records sent with code, in order.
  std::vector<const Sent*> withCode(uint32_t code) const;
  int32_t count(uint32_t code) const { return static_cast<int32_t>(withCode(code).size()); }
  /// Messages sent with id, decoded.
  std::vector<ObjectReference<MessageAttributes>> messages(const char* id) const;
  void clearSent() { sent.clear(); }

  // --- INetworkManager ---
  int32_t start(int32_t) override {
    ++starts;
    return startResult;
  }
  void stop() override { ++stops; }
  void setLocalName(const char* name) override { localName = name ? name : ""; }
  int32_t addServerListener(Korvalis::ZEL::IServerListener* listener) override;
  int32_t removeServerListener(Korvalis::ZEL::IServerListener* listener) override;
  int32_t addErrorListener(Korvalis::ZEL::IErrorListener* listener) override;
  int32_t removeErrorListener(Korvalis::ZEL::IErrorListener* listener) override;
  int32_t getServerRecord(uint32_t serverId, Korvalis::ZEL::ServerRecord& record) override;
  void pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  int32_t rescan(int32_t) override {
    ++rescans;
    return 0;
  }
  void simulateErrors() override { ++simulatedErrors; }
  int32_t addLinkHandler(uint32_t& linkId, Korvalis::ZEL::IEventHandler* handler) override;
  int32_t removeLinkHandler(Korvalis::ZEL::IEventHandler* handler) override;
  int32_t openLink(uint32_t linkId, uint32_t serverId, int32_t open, int32_t wasOpen) override;
  int32_t send(const Korvalis::ZEL::PacketHeader* packet, int32_t flags) override;
  int32_t defaultHandling(void*, const Korvalis::ZEL::PacketHeader*) override;
  void resume(int32_t) override {}
  void suspend(int32_t) override {}
  int32_t getPollDescriptors(pollfd* fds, int32_t capacity) override;
  int32_t getTimeout() override { return timeout; }
  int32_t wait(int32_t) override { return 0; }

  // --- IFileTransferManager ---
  int32_t handleRecord(void*, const Korvalis::ZEL::PacketHeader*) override;
  /// Keeps the request (when requestResult is 0) for the test to drive.
  int32_t startRequest(const Korvalis::ZEL::FileRequestPacket& packet, Korvalis::ZEL::IFileTransferCallbacks* callbacks,
                       bool receiving) override;
  /// As the library: a status-2 chunk to take, then finish; the request is
  /// forgotten.
  int32_t cancel(Korvalis::ZEL::IFileTransferCallbacks* callbacks) override;
  int32_t endOfLink(uint32_t, int32_t) override;

 private:
  uint32_t nextLinkId_ = 1;
};

/// A value record of code for path with flags and the 4 bytes at 148.
template <class Record>
Record makeRecord(uint32_t code, const char* path, uint16_t flags = 0) {
  Record record{};
  record.header = {code, sizeof(Record), 77, 1};
  Korvalis::ZEL::writeText(record.path, path);
  record.flags = flags;
  return record;
}
Korvalis::ZEL::ParamValuePacket valueRecord(const char* path, float value, uint16_t flags = 0);
