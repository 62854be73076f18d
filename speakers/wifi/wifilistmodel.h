#pragma once

#include "appshell/lists/listviewmodel.h"
#include "core/object/objectreference.h"
#include "platform/gui/iimage.h"

class NetworkSetupManager;

/// The list "wifiList" of the Wi-Fi setup: one row per network
/// (NetworkSetupManager::WifiListItem), five columns (20, 476, 40, 40 and
/// 40 wide, no titles): nothing, the SSID, the "wifiLock" image of a locked
/// network, a frame of the "wifiStrength" image by strength (half opaque for
/// a network not every speaker sees) and the "wifiArrow" image of a network
/// every speaker sees. Rows of networks not every speaker sees are
/// disabled. The images come from the theme of the view it is shown in;
/// "wifiStrength" holds its frames as a vertical strip of square frames.
///
/// A selected row is handed to the manager (lent; it owns the model). Owns
/// its rows and the images. GUI thread only.
class WifiListModel : public ListViewModel {
 public:
  explicit WifiListModel(NetworkSetupManager& manager);

  /// True when a row is enabled (set by the manager's rebuild).
  bool isAnyCommon() const { return anyCommon_; }
  void setAnyCommon(bool state) { anyCommon_ = state; }

  /// The frame of "wifiStrength" for strength (percent) of frames: the
  /// nearest integer to strength * frames / 100 (halves away from zero),
  /// within 0 .. frames - 1.
  static int32_t strengthFrame(float strength, int32_t frames);

  bool drawCell(ItemIndex row, int32_t column, const DrawInfo& info) override;
  void onSelectionChanged() override;
  void onViewAttached(bool attached) override;

 private:
  NetworkSetupManager& manager_;
  bool anyCommon_ = false;
  ObjectReference<IImage> lock_;
  ObjectReference<IImage> strength_;
  ObjectReference<IImage> arrow_;
};
