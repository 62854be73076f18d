#pragma once

#include <cstdint>

#include "params/components/component.h"
#include "platform/zelnet/ierrorlistener.h"
#include "platform/zelnet/inetworkmanager.h"
#include "platform/zelnet/iserverlistener.h"

class ServerDescription;

/// Receives the network library's discovery and error reports and turns
/// each into a message posted to itself, so that they are acted on outside
/// the library's pump, when the signal handler delivers them on the GUI
/// thread:
///   serverAvailable -> "serverAvailable" (a new ServerDescription), delay 0
///   serverUnavailable -> "serverUnavailable" (server id), delay 0
///   serverChanged -> "serverChanged" (server id), delay -1
///   errorReported -> "errorReported" (code, address, port, flag), delay 0
/// Delivered, they call addServer, removeServer, updateServer and onError,
/// which the manager implements.
///
/// The network manager is lent: it must outlive the listener. Pending
/// messages die with the listener. GUI thread only.
class NetworkListener : public Component, public Korvalis::ZEL::IServerListener, public Korvalis::ZEL::IErrorListener {
  DECLARE_CLASS_ABSTRACT(NetworkListener, Component)
 public:
  /// A listener named name on network (lent; the process-wide manager when
  /// null).
  NetworkListener(const String& name, Korvalis::ZEL::INetworkManager* network);
  ~NetworkListener() override;

  /// A server to list; description is lent for the call (retain it to keep it).
  virtual void addServer(ServerDescription* description) = 0;
  virtual void removeServer(int32_t serverId) = 0;
  /// Nothing here.
  virtual void updateServer(int32_t serverId) { (void)serverId; }
  /// A connection error the library reported (flag: one it made up).
  virtual void onError(int32_t code, const String& address, uint16_t port, bool flag) = 0;

  /// The network manager (lent).
  Korvalis::ZEL::INetworkManager* getNetwork() const { return network_; }

  // --- the library's callbacks, called from inside its pump ---
  /// Reads the server's record and posts a new description of it.
  void serverAvailable(uint32_t serverId, const Korvalis::ZEL::ServerInfo& info) override;
  void serverUnavailable(uint32_t serverId) override;
  void serverChanged(uint32_t serverId) override;
  void errorReported(const Korvalis::ZEL::NetworkErrorInfo& info) override;

  /// Delivers the posted messages (see above); anything else is ignored.
  void notify(ISubject* subject, IMessage& message) override;

  /// Fills record for serverId (its size set first); false when the library
  /// does not know the server.
  bool readServerRecord(int32_t serverId, Korvalis::ZEL::ServerRecord& record) const;

  Korvalis::ZEL::IServerListener* asServerListener() { return this; }
  Korvalis::ZEL::IErrorListener* asErrorListener() { return this; }

 protected:
  /// Posts message (made owned) to this listener after delayMs.
  void postToSelf(IMessage* message, int32_t delayMs);

 private:
  Korvalis::ZEL::INetworkManager* network_;
};
