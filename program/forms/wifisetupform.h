#pragma once

#include <cstdint>

class NativeView;

/// The form "WifiSetup": the Wi-Fi setup page (WifiSetupView) of the
/// process's NetworkSetupManager. The manager is made, and starts
/// following the speakers, the first time the form is asked for.
class WifiSetupForm {
 public:
  static constexpr const char* kForm = "WifiSetup";
  static constexpr int32_t kWidth = 720;
  static constexpr int32_t kHeight = 440;

  /// The page (count 1 for the caller), or null when it cannot be made.
  static NativeView* make();
};
