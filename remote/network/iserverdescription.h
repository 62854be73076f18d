#pragma once
// What the network browser tells about one device server.

#include <cstdint>

#include "platform/text/iunknown.h"

class String;

class IServerDescription : public IUnknown {
 public:
  static constexpr UID iid{0xD09022EC, 0xF588, 0x4825, 0x9C, 0xA8, 0xA0, 0xE7, 0x2F, 0x46, 0x7E, 0x5E};

  /// The display name (lent).
  virtual const String& getName() const = 0;
  /// The version the server announced after its name; empty when none (lent).
  virtual const String& getVersion() const = 0;
  /// The device type, e.g. "SPK" (lent).
  virtual const String& getDeviceType() const = 0;
  /// The server's address, as error reports name it (lent).
  virtual const String& getAddress() const = 0;
  /// The network library's key of the server.
  virtual int32_t getServerId() const = 0;
  /// Bits 0-3 of the announced flags.
  virtual int32_t getInterfaceType() const = 0;
  /// The device's identifier, unique per device (lent).
  virtual const String& getIdentifier() const = 0;
  /// 0 for a remote server; any other value for one that is not remote.
  virtual int32_t getLocality() const = 0;
  /// The announced class UID; zero when none or malformed (lent).
  virtual const UID& getClassUID() const = 0;

 protected:
  ~IServerDescription() = default;
};
