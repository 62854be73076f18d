#pragma once
// Decides what a component tree loads and saves: handed to load and save as
// the object "filter" of the archive's context attributes.

#include "platform/text/iunknown.h"

class IStorageFilter : public IUnknown {
 public:
  static constexpr UID iid{0x89794C6C, 0x86B4, 0x4566, 0x8F, 0x63, 0x38, 0xC1, 0xD4, 0xDE, 0x5A, 0xA6};

  /// Whether the object of kind ("Component" or "Parameter") and name
  /// (both lent for the call) is loaded.
  virtual bool acceptLoad(const char* kind, const char* name, IUnknown* object) = 0;
  /// Whether it is saved.
  virtual bool acceptSave(const char* kind, const char* name, IUnknown* object) = 0;

 protected:
  ~IStorageFilter() = default;
};
