#pragma once

#include <string>

#include "appshell/views/usercontrol.h"

class NetworkSetupManager;

/// The Wi-Fi setup page: the networks the speakers report (one row each:
/// the network's name, "locked" or "open", its weakest strength as a bar
/// and a percentage, and whether every speaker sees it; rows of networks
/// not every speaker sees are dimmed and cannot be chosen), a state line
/// (no networks yet, none seen by every speaker, the network chosen, or the
/// join under way), and for a chosen network the buttons "Enter
/// password..." (locked networks: the typed password confirms the join),
/// "Join" (open networks) and "Cancel".
///
/// The password is asked in the GUI library's secret text entry ("Join
/// Network", a window on a display; headless, the AnswerScript's
/// "enterText"), put into the manager's "password" and confirmed as a typed
/// text is; it is never drawn, kept or logged here.
///
/// Observes the manager (lent) and its list until either goes. GUI thread
/// only.
class WifiSetupView : public UserControl {
  DECLARE_CLASS(WifiSetupView, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 32;
  static constexpr int32_t kStateHeight = 28;
  static constexpr int32_t kRowHeight = 28;
  static constexpr int32_t kButtonsHeight = 44;

  WifiSetupView();
  /// The page in bounds for manager (lent; null: the process's manager).
  explicit WifiSetupView(const Rect& bounds, NetworkSetupManager* manager = nullptr);
  WifiSetupView(const WifiSetupView& other);
  ~WifiSetupView() override;

  /// The row of the network at index (view coordinates).
  Rect rowRect(int32_t index) const;
  Rect passwordRect() const;
  Rect joinRect() const;
  Rect cancelRect() const;
  /// The state line's text now.
  std::string stateText() const;
  /// True while a network is chosen (the buttons show).
  bool isChoosing() const;

  void draw(const DrawEvent& event) override;
  /// A row of a network every speaker sees chooses it; the buttons act.
  bool onMouseDown(const MouseEvent& event) override;
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void askPassword();
  /// Sets the manager's parameter name to 1 with update (its command runs).
  void runCommand(const char* name);
  void forget();

  NetworkSetupManager* manager_ = nullptr;  // lent, observed
};
