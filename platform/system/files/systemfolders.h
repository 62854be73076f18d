#pragma once
// The system library's folders by code on Linux (see isystem.h for the table).

#include "platform/system/kernel/isystem.h"

class SystemFolders final : public ISystem {
 public:
  static SystemFolders& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool getLocation(uint32_t code, FileLocation& out) override;

 private:
  SystemFolders() = default;
};
