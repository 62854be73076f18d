#pragma once
// The process's file-type registry (empty at start; libraries register the
// types of the files they write).

#include <vector>

#include "platform/system/files/ifiletyperegistry.h"

class FileTypeRegistry final : public IFileTypeRegistry {
 public:
  static FileTypeRegistry& instance();

  // Not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  tresult registerFileType(const FileTypeInfo& type) override;
  bool getFileTypeByExtension(const char* extension, FileTypeInfo& out) const override;
  bool getFileTypeByLocation(const FileLocation& location, FileTypeInfo& out) const override;
  bool getFileTypeByCode(int32_t code, FileTypeInfo& out) const override;

 private:
  FileTypeRegistry() = default;
  std::vector<FileTypeInfo> types_;
};
