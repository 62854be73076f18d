#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "copiedrecord.h"
#include "platform/zelnet/networkmanager.h"
#include "simulator/messageattributes.h"

// A client end of the device protocol for end-to-end tests: its own network
// manager on a port range of the test's own, one link, and a copy of every
// record it receives.
class TestClient : public Korvalis::ZEL::IEventHandler, public Korvalis::ZEL::IServerListener {
 public:
  struct Server {
    std::string name;
    std::string deviceType;
    std::string identifier;
    bool available = false;
  };
  struct Received : CopiedRecord {
    int64_t time = 0;  // ms, steady clock
  };

  explicit TestClient(uint16_t portBase);
  explicit TestClient(const Korvalis::ZEL::Settings& settings);
  ~TestClient();

  // Pumps the network until the condition holds or the time is up.
  bool pumpUntil(const std::function<bool()>& condition, int timeoutMs);
  static constexpr int kKeepAliveInterval = 1000;  // ms
  // Pumps for a while, sending keep-alives every kKeepAliveInterval ms when asked.
  void pumpFor(int milliseconds, bool keepAlive);
  // Waits for a server of that model; its id, or 0.
  uint32_t discover(const std::string& model, int timeoutMs);

  bool subscribe(uint32_t serverId);
  bool unsubscribe();
  bool sendValue(const char* path, float value);
  bool sendText(const char* path, const char* text);
  bool sendKeepAlive();
  bool sendMessage(Korvalis::ZEL::MessageAttributes& message, uint32_t code);
  bool sendRawMessage(uint32_t code, const std::vector<unsigned char>& body);

  // Index of the first received message with that id at or after index
  // `from`, or -1.
  int findMessage(const std::string& id, size_t from = 0) const;
  // Index of the first value record for the path, or -1.
  int findValue(const char* path, uint32_t code, size_t from = 0) const;
  int countCode(uint32_t code) const;

  static int64_t now();

  Korvalis::ZEL::NetworkManager manager;
  uint32_t linkId = 0;
  uint32_t serverId = 0;
  int64_t lastKeepAlive = 0;  // when the last 'AK' went out
  std::map<uint32_t, Server> servers;
  std::vector<Received> received;

  // IEventHandler
  int32_t handlePacket(void* context, const Korvalis::ZEL::PacketHeader* packet) override;
  // IServerListener
  void serverAvailable(uint32_t id, const Korvalis::ZEL::ServerInfo& info) override;
  void serverUnavailable(uint32_t id) override;
  void serverChanged(uint32_t) override {}
};

// Settings for a network manager on the port range of one test: four
// discovery and four client ports, a probe every 200 ms.
Korvalis::ZEL::Settings testNetworkSettings(uint16_t portBase);
