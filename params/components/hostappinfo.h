#pragma once
// The identity of the host application as other parts of the program learn
// it (the device client takes its own identity from it).

#include "core/text/string.h"

struct HostAppInfo {
  String applicationID;  ///< "speakerapp" in this application
  String title;
  String version;
  String company;
};

/// Answers the host application's identity.
class IHostAppInfoProvider : public IUnknown {
 public:
  static constexpr UID iid{0x483F5B4B, 0xEB8E, 0x4E50, 0xB5, 0xE1, 0x29, 0x4B, 0xC2, 0x22, 0x78, 0x2C};
  /// Sets all four fields of info.
  virtual void getHostAppInfo(HostAppInfo& info) = 0;

 protected:
  ~IHostAppInfoProvider() = default;
};

/// Fills info from the object published as "hostapp" in the system library's
/// object table (or, when there is none, under the runtime root's
/// application id) when that object answers IHostAppInfoProvider; true then.
/// Otherwise false and info unchanged.
[[nodiscard]] bool getHostAppInfo(HostAppInfo& info);
