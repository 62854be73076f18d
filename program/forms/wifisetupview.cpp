/*
 * Draws the networks the speakers report and lets a person choose one, enter its password and join
 * it. The page keeps no state beyond its pointer to the NetworkSetupManager: the chosen network,
 * the need for a password and the progress of a join are read from the manager's parameters on
 * each draw or press. Presses go the other way, as a call to chooseNetwork, a confirmed password
 * field or a command parameter set to 1. Messages from the manager or its list cause a redraw, and
 * when either is destroyed the page lets go of both.
 */
#include "program/forms/wifisetupview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "appshell/views/guiobject.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/itextentry.h"
#include "platform/gui/views/boxlayout.h"
#include "platform/gui/views/drawevent.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/formstyle.h"
#include "speakers/wifi/networksetupmanager.h"
#include "speakers/wifi/wifilistmodel.h"

DEFINE_CLASS(WifiSetupView, UserControl, "WifiSetupView");

namespace {

/// Asks for the password of the network named ssid in a secret entry;
/// false when none was given.
bool askPassword(const std::string& ssid, std::string& password) {
  ObjectReference<ITextEntry> entry = createGuiObject<ITextEntry>(ITextEntry::kClassId);
  if (!entry) return false;
  entry->setTitle(u"Join Network");
  // The ssid is UTF-8 and is converted explicitly, so names with characters beyond ASCII show
  // correctly in the prompt.
  const String prompt(("Password of the network \"" + ssid + "\":").c_str(), TextEncoding::UTF8);
  entry->setPrompt(prompt.data());
  entry->setSecret(true);
  // A canceled entry returns before password is written, so the caller's string stays as it was.
  if (!entry->run()) return false;
  password = toUtf8(String(entry->getText()));
  return true;
}

bool isOn(IParameter* p) {
  Variant v;
  // A missing parameter reads as off, so callers can pass the result of findParameter without a
  // test.
  return p && p->getValue(v).asBool();
}

std::string textOf(IParameter* p) {
  String s;
  if (p) p->toString(s);
  return toUtf8(s);
}

/// Overwrites text before it goes, so the password leaves no copy behind.
void wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

/// The line under the list of a page with client, left to right: the
/// password entry, "Join" and "Cancel", 10 pixels apart.
std::vector<Rect> bottomLine(const Rect& client) {
  // In a page 720 wide the line runs from 12 to 708. It is measured from the bottom edge, so the
  // buttons move with the height of the page.
  const Rect line{12, client.bottom - WifiSetupView::kButtonsHeight + 8, client.right - 12, client.bottom - 8};
  return BoxLayout::row(10).place(line, {BoxLayout::fixed(160), BoxLayout::fixed(100), BoxLayout::fixed(100)});
}

}  // namespace

WifiSetupView::WifiSetupView() = default;

WifiSetupView::WifiSetupView(const Rect& bounds, NetworkSetupManager* manager)
    : UserControl(bounds, StyleFlags{}, String("Wi-Fi setup")),
      manager_(manager ? manager : NetworkSetupManager::instance()) {
  if (!manager_) return;
  manager_->addObserver(asObserver());
  // The list is a subject of its own, so it is observed beside the manager; notify and forget deal
  // with both.
  manager_->getList().addObserver(asObserver());
}

WifiSetupView::WifiSetupView(const WifiSetupView& other) : UserControl(other) {}

WifiSetupView::~WifiSetupView() { forget(); }

void WifiSetupView::forget() {
  // Called from the destructor and from notify, so it may run twice; the null pointer makes the
  // second call do nothing.
  if (!manager_) return;
  // The list is reached through the manager, so it is left first, and the pointer is cleared last.
  manager_->getList().removeObserver(asObserver());
  manager_->removeObserver(asObserver());
  manager_ = nullptr;
}

Rect WifiSetupView::rowRect(int32_t index) const {
  const Rect client = getClientRect();
  // Rows start under the head and the state line. There is no scrolling, so an index past the
  // visible part gives a rectangle over or below the buttons.
  const int32_t top = kHeadHeight + kStateHeight + index * kRowHeight;
  return Rect{8, top, client.right - 8, top + kRowHeight - 2};
}

// The numbers here and in the two methods below are positions in bottomLine and must follow its
// order.
Rect WifiSetupView::passwordRect() const { return bottomLine(getClientRect())[0]; }

Rect WifiSetupView::joinRect() const { return bottomLine(getClientRect())[1]; }

Rect WifiSetupView::cancelRect() const { return bottomLine(getClientRect())[2]; }

bool WifiSetupView::isChoosing() const {
  // Choosing means that the manager shows its password parameter. This holds for open networks
  // too, which is why the need for a password is asked separately.
  return manager_ && isOn(manager_->findParameter(CString(NetworkSetupManager::kShowPasswordParam)));
}

std::string WifiSetupView::stateText() const {
  if (!manager_) return "Wi-Fi setup is not available.";
  Variant v;
  // A change in progress comes before the other cases, so the manager's own message is shown even
  // while a network is still chosen. The later tests run from the narrowest case to the general
  // one: a chosen network, an empty list, none in common, then the plain invitation.
  if (manager_->getProperty(v, CString(NetworkSetupManager::kNetworkChanging)) && v.asBool())
    return textOf(manager_->findParameter(CString(NetworkSetupManager::kJoinNetworkMessageParam)));
  if (isChoosing()) {
    const std::string ssid = textOf(manager_->findParameter(CString(NetworkSetupManager::kSsidParam)));
    return isOn(manager_->findParameter(CString(NetworkSetupManager::kNeedsPasswordParam)))
               ? "Network \"" + ssid + "\" is locked: enter its password to join."
               : "Network \"" + ssid + "\" is open: press Join.";
  }
  if (manager_->getList().getItemCount() == 0) return "No networks reported by the speakers yet.";
  if (!manager_->getList().isAnyCommon()) return "No network is seen by every speaker.";
  return "Choose a network every speaker sees.";
}

void WifiSetupView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  drawPage(*g, client, kHeadHeight, "Wi-Fi setup", 13);
  const Font text = font(10);
  drawFitted(*g, Rect{12, kHeadHeight, client.right - 12, kHeadHeight + kStateHeight}, stateText(), text, kWarning,
             kAlignLeft | kAlignVCenter);
  if (!manager_) return;
  // Stays empty unless a network is being chosen, even if the ssid parameter still holds a name.
  const std::string chosen =
      isChoosing() ? textOf(manager_->findParameter(CString(NetworkSetupManager::kSsidParam))) : std::string();
  WifiListModel& list = manager_->getList();
  const int32_t listBottom = client.bottom - kButtonsHeight;
  for (int32_t i = 0; i < list.getItemCount(); ++i) {
    const Rect row = rowRect(i);
    if (row.bottom > listBottom) break;  // the rest would run under the buttons
    auto* item = static_cast<NetworkSetupManager::WifiListItem*>(list.getItem(i));
    if (!item) continue;
    const NetworkSetupManager::Wifi& wifi = item->getWifi();
    const std::string ssid = toUtf8(wifi.ssid);
    // Without the test for empty, a network with an empty name would be painted as selected while
    // nothing is chosen.
    g->fillRect(row, Brush(!chosen.empty() && ssid == chosen ? kSelected : kControl));
    const uint32_t ink = wifi.common ? kText : kDisabledText;
    // Fixed columns from the right: who sees it, strength, lock; the name
    // takes the rest and is shortened visibly when it is longer.
    const Rect seen{row.right - 170, row.top, row.right - 8, row.bottom};
    // In a page 720 wide the row ends at 712: "seen" starts at 542, the bar fills 412 to 482, the
    // lock text starts at 342 and the name gets 16 to 334.
    const Rect strength{seen.left - 130, row.top + 6, seen.left - 60, row.bottom - 6};
    const Rect percent{strength.right + 4, row.top, seen.left - 4, row.bottom};
    const Rect lock{strength.left - 70, row.top, strength.left - 8, row.bottom};
    drawFitted(*g, Rect{row.left + 8, row.top, lock.left - 8, row.bottom}, ssid, text, ink, kAlignLeft | kAlignVCenter);
    drawFitted(*g, lock, wifi.locked ? "locked" : "open", text, ink, kAlignLeft | kAlignVCenter);
    // Held within 0 to 100, so a reading outside that range cannot draw the bar past its column.
    const float level = std::clamp(wifi.strength, 0.f, 100.f);
    g->fillRect(strength, Brush(kBack));
    Rect fill = strength;
    // Adding 0.5 rounds to the nearest pixel: the bar is 70 wide, so a strength of 62 gives 43.4
    // and fills 43.
    fill.right = strength.left + static_cast<int32_t>(level * static_cast<float>(strength.getWidth()) / 100.f + 0.5f);
    g->fillRect(fill, Brush(wifi.common ? kButton : kButtonDisabled));
    char number[16];
    std::snprintf(number, sizeof number, "%d %%", static_cast<int>(level + 0.5f));
    drawFitted(*g, percent, number, text, ink, kAlignLeft | kAlignVCenter);
    drawFitted(*g, seen, wifi.common ? "seen by every speaker" : "not seen by every speaker", text, ink,
               kAlignLeft | kAlignVCenter);
  }
  // The three buttons belong to a chosen network; without one the space under the list stays
  // empty.
  if (!isChoosing()) return;
  const bool locked = isOn(manager_->findParameter(CString(NetworkSetupManager::kNeedsPasswordParam)));
  // "Enter password..." and "Join" are never on together: a locked network is joined through the
  // password entry, an open one directly. onMouseDown tests the same condition and has to stay in
  // step.
  drawButton(*g, passwordRect(), "Enter password...", locked);
  drawButton(*g, joinRect(), "Join", !locked);
  drawButton(*g, cancelRect(), "Cancel", true);
}

bool WifiSetupView::onMouseDown(const MouseEvent& event) {
  if (!manager_) return false;
  const Point p = event.where;
  if (isChoosing()) {
    const bool locked = isOn(manager_->findParameter(CString(NetworkSetupManager::kNeedsPasswordParam)));
    if (passwordRect().pointInside(p) && locked) {
      askPassword();
      invalidate();
      return true;
    }
    if (joinRect().pointInside(p) && !locked) {
      runCommand(NetworkSetupManager::kJoinCommand);
      invalidate();
      return true;
    }
    if (cancelRect().pointInside(p)) {
      runCommand(NetworkSetupManager::kCancelCommand);
      invalidate();
      return true;
    }
  }
  WifiListModel& list = manager_->getList();
  for (int32_t i = 0; i < list.getItemCount(); ++i) {
    if (!rowRect(i).pointInside(p)) continue;
    auto* row = static_cast<NetworkSetupManager::WifiListItem*>(list.getItem(i));
    // The press is still taken, so nothing behind the page reacts to it.
    if (!row || !row->isEnabled()) return true;  // a network not every speaker sees cannot be joined
    // The choice is stored in the manager; the next draw learns of it through isChoosing and the
    // ssid parameter.
    manager_->chooseNetwork(row);
    invalidate();
    return true;
  }
  return false;
}

void WifiSetupView::askPassword() {
  const std::string ssid = textOf(manager_->findParameter(CString(NetworkSetupManager::kSsidParam)));
  std::string password;
  // The leading :: picks the function at the top of this file; without it the name would mean this
  // method, which takes no arguments.
  const bool given = ::askPassword(ssid, password);
  IParameter* field = manager_->findParameter(CString(NetworkSetupManager::kPasswordParam));
  // A canceled or empty entry leaves the manager untouched, and the network stays chosen for
  // another try.
  if (given && !password.empty() && field) {
    field->setValue(Variant(String(password.c_str(), TextEncoding::UTF8)), false);
    // The field gets its text before the manager is told that the edit is confirmed, so the new
    // password is there when the manager looks.
    manager_->onTextEdit(field, NetworkSetupManager::kTextConfirmed);
  }
  wipe(password);
}

void WifiSetupView::runCommand(const char* name) {
  // Commands are parameters too: setting one to 1 triggers it, and a name the manager does not
  // know is passed over.
  if (IParameter* command = manager_->findParameter(CString(name))) command->setValue(Variant(int32_t{1}), true);
}

void WifiSetupView::notify(ISubject* subject, IMessage& message) {
  // manager_ is tested first because the comparison itself goes through it. The end of the list
  // alone is enough to let go, since drawing needs both.
  if (manager_ && message.getID() == "destroyed" &&
      (subject == manager_->asSubject() || subject == manager_->getList().asSubject())) {
    forget();
  }
  // Redrawn after forget, so a page that has lost its manager says that the setup is not
  // available.
  invalidate();
  UserControl::notify(subject, message);
}
