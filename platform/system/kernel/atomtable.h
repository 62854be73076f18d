#pragma once
// Named channels ("Orvo.Application", "Orvo.Settings"): each name gives one
// atom object for the process, which answers ISubject so that senders signal
// it and receivers observe it through the signal handler.

#include <map>
#include <string>

#include "platform/text/iunknown.h"

class IAtomTable : public IUnknown {
 public:
  static constexpr UID iid{0x4B7E9A02, 0xD31C, 0x4F66, 0x92, 0x0E, 0x71, 0xAC, 0x38, 0x5D, 0x04, 0xB9};
  /// The atom of name (null counts as ""), retained for the caller; the same
  /// name always gives the same atom. Null only when out of memory.
  [[nodiscard]] virtual IUnknown* createAtom(const char* name) = 0;

 protected:
  ~IAtomTable() = default;
};

class AtomTable final : public IAtomTable {
 public:
  static AtomTable& instance();

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  [[nodiscard]] IUnknown* createAtom(const char* name) override;

 private:
  AtomTable() = default;
  std::map<std::string, IUnknown*> atoms_;  // one reference each, for the process
};
