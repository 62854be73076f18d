#pragma once
// Observer of a settings store: told after the settings were restored from
// their file and before they are written to it.

#include "platform/text/iunknown.h"

class Settings;

class ISettingsObserver : public IUnknown {
 public:
  static constexpr UID iid{0xF374B83A, 0x5841, 0x4512, 0xB8, 0x76, 0xC1, 0x45, 0xA4, 0x9A, 0xD5, 0x28};

  /// After a successful load from the file (settings lent).
  virtual void restored(Settings& settings) = 0;
  /// Before the settings are written to the file, so the observer can store
  /// its state into sections (settings lent).
  virtual void flushing(Settings& settings) = 0;

 protected:
  ~ISettingsObserver() = default;
};
