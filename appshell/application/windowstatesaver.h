#pragma once
// Keeps the window manager's window state in the user settings: restored
// when the settings are read, stored before they are written.

#include "core/object/object.h"
#include "persistence/settings/isettingsobserver.h"

class WindowStateSaver : public Object, public ISettingsObserver {
 public:
  WindowStateSaver() = default;

  /// ISettingsObserver (retained), then as Object.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// The window manager restores its window state.
  void restored(Settings& settings) override;
  /// The window manager stores its window state.
  void flushing(Settings& settings) override;
};
