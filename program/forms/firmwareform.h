#pragma once

#include <cstdint>
#include <string>

class NativeView;
class SpeakerNetworkItem;

/// The form "FirmwareUpgrade": the firmware page (FirmwarePageView) of the
/// speaker inspector's focus item, with its "firmwareupdate" block and its
/// "version". A speaker without that block (the QV models) gets the page
/// that says it cannot be updated here.
class FirmwareForm {
 public:
  static constexpr const char* kForm = "FirmwareUpgrade";
  static constexpr int32_t kWidth = 760;
  static constexpr int32_t kHeight = 400;

  /// The page for item (lent; null: the speaker inspector's focus item),
  /// count 1 for the caller; null when it cannot be made.
  static NativeView* make(SpeakerNetworkItem* item = nullptr);
  /// The head line for item (lent; may be null).
  static std::string headFor(SpeakerNetworkItem* item);
};
