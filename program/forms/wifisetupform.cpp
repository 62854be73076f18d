#include "program/forms/wifisetupform.h"

#include "platform/gui/views/nativeview.h"
#include "program/forms/wifisetupview.h"
#include "speakers/wifi/networksetupmanager.h"

NativeView* WifiSetupForm::make() {
  NetworkSetupManager* manager = NetworkSetupManager::peekInstance();
  if (!manager) {
    // Made here after the runtime started: it starts following the speakers
    // itself.
    manager = NetworkSetupManager::instance();
    if (!manager || manager->initialize(nullptr) != kResultOk) return nullptr;
  }
  return NativeView::from(
      UserControl::handOverNativeView(new (std::nothrow) WifiSetupView(Rect{0, 0, kWidth, kHeight}, manager)));
}
