#pragma once
// The process's plug-in manager: a table of class factories by class UID
// and the native plug-ins it loaded.

#include <string>
#include <vector>

#include "platform/system/files/ipluginmanager.h"

class PlugInManager final : public IPlugInManager {
 public:
  /// A factory answers a new object (count 1), or null.
  using Factory = IUnknown* (*)();

  static PlugInManager& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  [[nodiscard]] tresult createInstance(const UID& classId, const UID& interfaceId, void** out) override;
  int32_t loadPlugIns(const FileLocation& folder, const char* category, const IPlugInFilter* filter) override;
  void terminatePlugIns() override;
  int32_t countPlugIns() const override { return static_cast<int32_t>(plugIns_.size()); }
  bool getClassDescription(IUnknown* object, PlugInDescription& out) const override;
  void releaseInstance(IUnknown* object) override;

  /// Enters a class with the name its description gives (UTF-8; null:
  /// none); a class entered before keeps its first factory and name
  /// (kResultFalse). kInvalidArgument for a null factory.
  tresult registerClass(const UID& classId, Factory factory, const char* name = nullptr);
  /// Takes a class out (a library that goes, a test that needs it missing);
  /// false when it was not entered.
  bool unregisterClass(const UID& classId);

 private:
  PlugInManager() = default;
  struct Entry {
    UID classId;
    Factory factory;
    std::string name;
  };
  struct PlugIn {
    void* handle;
    int32_t (*entry)(int32_t);
  };
  std::vector<Entry> classes_;
  std::vector<PlugIn> plugIns_;
};

IPlugInManager* GetPlugInManager();
