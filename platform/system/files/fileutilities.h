#pragma once
// The system library's file name helpers.

#include "platform/system/files/ifileutilities.h"

class FileUtilities final : public IFileUtilities {
 public:
  static FileUtilities& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  bool makeUniqueName(IFileSystem& fileSystem, FileLocation& location, bool forceSuffix) override;
  void makeLegalName(std::string& name) override;

 private:
  FileUtilities() = default;
};
