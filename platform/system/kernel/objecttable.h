#pragma once
// Objects published under a name for the process ("hostapp").

#include <map>
#include <string>

#include "platform/text/iunknown.h"

class IObjectTable : public IUnknown {
 public:
  static constexpr UID iid{0x9A2D6F13, 0x47C8, 0x4B2E, 0x85, 0xD1, 0x0F, 0x3B, 0x6E, 0x92, 0xA4, 0x57};
  /// Publishes object under name (retained; replaces and releases an object
  /// already published under that name). kInvalidArgument for null.
  virtual tresult registerObject(const char* name, IUnknown* object) = 0;
  /// Withdraws and releases the object of name; kResultFalse when none.
  virtual tresult unregisterObject(const char* name) = 0;
  /// The object of name, lent; null when none.
  virtual IUnknown* getObjectByName(const char* name) const = 0;

 protected:
  ~IObjectTable() = default;
};

class ObjectTable final : public IObjectTable {
 public:
  static ObjectTable& instance();

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  tresult registerObject(const char* name, IUnknown* object) override;
  tresult unregisterObject(const char* name) override;
  IUnknown* getObjectByName(const char* name) const override;

 private:
  ObjectTable() = default;
  std::map<std::string, IUnknown*> objects_;
};
