#pragma once

#include "simulator/servercomponent.h"
#include "simulator/serverimplementation.h"

namespace Core {
namespace IO {
class Stream;
}
}  // namespace Core

namespace Korvalis {
namespace ZEL {

struct OutgoingMessage;

/// The root of a served tree and the server of its clients: it routes
/// incoming messages by "url", applies parameter packets, and sends
/// "Synchronize" of the whole tree. Owns its tree and its client records.
class ServerRootComponent : public ServerComponent, public ServerImplementation {
 public:
  static constexpr Core::Portable::TypeId kTypeId = Core::Portable::typeId("SvRt");

  explicit ServerRootComponent(const char* name);
  ~ServerRootComponent() override;

  void* cast(Core::Portable::TypeId type) override;
  /// Runs the client time-out check, then the children's idle.
  void idle() override;
  ServerRootComponent* getServerRoot() override;
  /// Acts on "Synchronize", "Subscribe" and "Unsubscribe".
  void handleMessage(MessageAttributes& message) override;

  using ServerComponent::addChild;
  /// Replaces oldChild by newChild below parent (oldChild may be absent
  /// there) and announces the new child with "SynchronizePart" to every
  /// subscriber. The parent takes over newChild; oldChild is detached and
  /// belongs to the caller again. Answers false when any of the three is
  /// null or newChild cannot be attached (it has a parent already).
  virtual bool addChild(Core::Portable::Component* parent, Core::Portable::Component* oldChild,
                        Core::Portable::Component* newChild);
  /// Sends the full "Synchronize" to one client.
  virtual void synchronizeClient(ClientSubscription& client);

  /// Sends "Synchronize" of the whole tree to one client, or to every
  /// subscriber when client is null.
  void sendSynchronize(ClientSubscription* client);
  /// Encodes "Synchronize" (no part path) or "SynchronizePart" of the
  /// component into the message body, in the server's encoding. Answers
  /// false when encoding fails.
  [[nodiscard]] bool writeSynchronize(OutgoingMessage& out, ServerComponent& component, const char* partPath);

  /// The served component a message url addresses, or null (see the
  /// routing rules in the implementation). Lent.
  ServerComponent* routeMessage(const char* url);

  void synchronizeAll() override;

  /// True once a persistent parameter changed since the last call;
  /// clears the mark.
  bool takeStateChanged();
  /// Marks that the stored state of the tree no longer matches it.
  void noteStateChanged() { stateChanged = true; }

 protected:
  void handleMessagePacket(const PacketHeader* packet) override;
  void handleParamPacket(const PacketHeader* packet) override;
  void sendSynchronizeTo(ClientSubscription& client) override;

 private:
  bool stateChanged = false;
};

}  // namespace ZEL
}  // namespace Korvalis
