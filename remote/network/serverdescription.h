#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "core/text/string.h"
#include "remote/network/iserverdescription.h"

namespace Korvalis::ZEL {
struct ServerInfo;
}

/// The copied-out description of one device server as the network library
/// reported it: what it announced (assign) and where it is (filled by the
/// network listener from the server's record). Plain fields, public so that
/// the browser's code reads and fills them directly; the host name, port and
/// uniqueId have no accessor on the interface.
///
/// Owns its texts; holds no reference to anything else. GUI thread only.
class ServerDescription : public Object, public IServerDescription {
  DECLARE_CLASS(ServerDescription, Object)
 public:
  /// Every number 0, every text empty, a zero UID (the class factory).
  ServerDescription() = default;
  /// Every field, texts shared.
  ServerDescription(const ServerDescription& other) = default;

  /// IServerDescription (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Takes name, version, deviceType, classUID, identifier and flags from
  /// info (texts UTF-8; a null text counts as empty). The announced name is
  /// split at its last "/": "Spk/1.2" gives name "Spk" and version "1.2",
  /// "a/b/c" gives "a/b" and "c", a name without "/" keeps the whole text
  /// and an empty version. A missing or malformed class UID text leaves
  /// classUID as it was. The other fields are the listener's to set.
  void assign(const Korvalis::ZEL::ServerInfo& info);

  // IServerDescription
  const String& getName() const override { return name; }
  const String& getVersion() const override { return version; }
  const String& getDeviceType() const override { return deviceType; }
  const String& getAddress() const override { return address; }
  int32_t getServerId() const override { return serverId; }
  int32_t getInterfaceType() const override { return static_cast<int32_t>(flags & 0xF); }
  const String& getIdentifier() const override { return identifier; }
  int32_t getLocality() const override { return locality; }
  const UID& getClassUID() const override { return classUID; }

  /// Bit of flags: the device speaks the MIDI extensions.
  static constexpr uint32_t kMidiExtensions = 0x100;

  int32_t serverId = 0;
  /// 0 remote; 2: no host text is shown; any other value: not remote.
  int32_t locality = 0;
  String address;
  String hostName;
  uint16_t port = 0;
  String name;
  String version;
  String deviceType;
  UID classUID{};
  uint32_t flags = 0;
  /// A new UID's text, made when the server was reported: names the item.
  String uniqueId;
  String identifier;
};
