#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "copiedrecord.h"
#include "simulator/messageattributes.h"
#include "simulator/servernetwork.h"

// Stands in for the network library in server tests: keeps a copy of every
// record the server sends (with a message record's body) and answers the
// other operations with fixed results.
class RecordingNetwork : public Korvalis::ZEL::ServerNetwork {
 public:
  struct Sent : CopiedRecord {
    bool meter = false;
  };

  int32_t send(const Korvalis::ZEL::PacketHeader* packet) override;
  int32_t sendMeter(const Korvalis::ZEL::PacketHeader* packet) override;
  bool isLocal(uint32_t) override { return true; }
  int32_t unhandledPacket(void*, const Korvalis::ZEL::PacketHeader*) override {
    unhandled++;
    return 77;
  }
  int32_t filePacket(void*, const Korvalis::ZEL::PacketHeader*) override {
    filePackets++;
    return 55;
  }
  void clientGone(uint32_t clientId, int timedOut) override { gone.push_back({clientId, timedOut}); }

  // Records sent to one client (meter records go to everybody).
  std::vector<const Sent*> to(uint32_t clientId) const;
  // Message ids sent to one client, in order.
  std::vector<std::string> messageIds(uint32_t clientId) const;
  void clear() { sent.clear(); }

  std::vector<Sent> sent;
  int unhandled = 0;
  int filePackets = 0;
  std::vector<std::pair<uint32_t, int>> gone;
};
