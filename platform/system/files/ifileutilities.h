#pragma once
// File name helpers of the system library: legal and unique names.

#include <string>

#include "platform/system/files/ifilesystem.h"

class IFileUtilities : public IUnknown {
 public:
  static constexpr UID iid{0x8F3B6D21, 0x0A4C, 0x4E97, 0xB5, 0x3D, 0xC1, 0x72, 0x9E, 0x08, 0x46, 0xFB};

  /// Makes location name a file or folder that does not exist yet. When it
  /// does not exist and forceSuffix is false, nothing changes. Otherwise the
  /// last component becomes "<title> (<n>)<.extension>" for the smallest n
  /// from 1 that is free (a folder keeps its whole name as title). False
  /// (location untouched) when no free name is found below n = 10000 or the
  /// location has no name.
  virtual bool makeUniqueName(IFileSystem& fileSystem, FileLocation& location, bool forceSuffix) = 0;
  /// Makes name (UTF-8) fit to stand alone in a folder on any desktop system:
  /// control characters and / \ : * ? " < > | become "_", spaces around the
  /// name and dots at its end go, it is cut to 255 bytes (at a character
  /// boundary), and an empty result, "." or ".." becomes "_".
  virtual void makeLegalName(std::string& name) = 0;

 protected:
  ~IFileUtilities() = default;
};
