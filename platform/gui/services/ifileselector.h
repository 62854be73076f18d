#pragma once
// The GUI library's file selector: the user picks a file to open or names
// one to save. Made through the plug-in manager (kClassId, iid).

#include <cstdint>

#include "platform/system/files/filelocation.h"
#include "platform/system/files/ifiletyperegistry.h"
#include "platform/text/iunknown.h"

class IFileSelector : public IUnknown {
 public:
  static constexpr UID iid{0xABCBBF1B, 0x0A5B, 0x4194, 0x94, 0x98, 0x06, 0x49, 0x5E, 0xFD, 0x7E, 0x99};
  static constexpr UID kClassId{0xACFD316A, 0x371D, 0x4BA2, 0x9B, 0x7E, 0x45, 0xCE, 0xC8, 0x7A, 0x2C, 0xBF};

  enum Mode : int32_t {
    kOpenFile = 0,  ///< pick an existing file
    kSaveFile = 2,  ///< name a file to write
  };

  /// Offers files of type (copied) to choose from.
  virtual void addFilter(const FileTypeInfo& type) = 0;
  /// The file name proposed when saving (UTF-16, null: none).
  virtual void setFileName(const char16_t* name) = 0;
  /// Shows the selector in mode; true when the user chose a file.
  virtual bool run(int32_t mode) = 0;
  /// The chosen file; false (out untouched) before a file was chosen.
  virtual bool getLocation(FileLocation& out) const = 0;

 protected:
  ~IFileSelector() = default;
};
