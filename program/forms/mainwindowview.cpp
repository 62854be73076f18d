/*
 * Lays out and runs the main window: a speaker list over a venue panel on the left, and on the
 * right a head with buttons and room tabs above one of two pages. The constructor settles the
 * venue and manager, observes both and builds the children; showPage then attaches either the room
 * canvas or the start choice, as isShowingVenue decides. Drawing and mouse handling compute their
 * rectangles from the current client area through the same functions, so what is painted and what
 * can be pressed stay aligned. Signals from the manager switch pages, and those from the venue
 * cause a redraw.
 */
#include "program/forms/mainwindowview.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/components/paramcontainer.h"
#include "params/components/paramgroup.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/boxlayout.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/formstyle.h"
#include "program/forms/nameentry.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/startchoiceview.h"
#include "program/forms/venuepanelview.h"
#include "program/forms/wifisetupform.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/speakerroomeditor.h"
#include "rooms/model/venue.h"

DEFINE_CLASS(MainWindowView, UserControl, "MainWindowView");

namespace {

constexpr uint32_t kHead = FormStyle::kControl;
constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kNoRoom = FormStyle::kBack;

/// Adds made as a child of parent at bounds (the parent holds it from then
/// on); the child lent, or null.
INativeView* addChild(NativeView* parent, const ObjectReference<INativeView>& made, const Rect& bounds) {
  NativeView* child = NativeView::from(made.get());
  if (!parent || !child) return nullptr;
  child->setSize(bounds);
  parent->addView(child);
  return child;
}

/// The buttons of the head over the canvas of a window with client, left
/// to right: "Wi-Fi setup", "Group settings", "New room", against the
/// window's right edge, 10 pixels apart and from that edge.
std::vector<Rect> headButtons(const Rect& client) {
  // With client.right at 1000 the row ends at 990: "New room" spans 900 to 990, "Group settings"
  // 776 to 890 and "Wi-Fi setup" 676 to 766. The order here fixes the indices 0, 1 and 2 that the
  // rectangle getters use.
  const Rect line{MainWindowView::listWidthFor(client.getWidth()), 6, client.right - 10, MainWindowView::kTabsTop - 6};
  return BoxLayout::row(10, BoxLayout::Alignment::kEnd)
      .place(line, {BoxLayout::fixed(90), BoxLayout::fixed(114), BoxLayout::fixed(90)});
}

}  // namespace

MainWindowView::MainWindowView() = default;

MainWindowView::MainWindowView(const Rect& bounds, Venue* venue, VenueManager* manager)
    : UserControl(bounds), venue_(venue), manager_(manager) {
  // The shared manager is fetched when neither argument is given. A venue passed without a manager
  // therefore stays without one, which isShowingVenue treats as always showing the venue, and no
  // start choice is made.
  if (!venue_ && !manager_) manager_.assign(VenueManager::instance());
  if (!venue_ && manager_) venue_.assign(manager_->getActiveVenue());
  if (venue_) venue_->addObserver(asObserver());
  if (manager_) manager_->addObserver(asObserver());
  NativeView* self = NativeView::from(getNativeView());
  if (self) {
    // The window may shrink to the smallest size that still shows all.
    VariantValue least;
    least.type = VariantValue::kInt;
    // Height goes in the upper 32 bits and width in the lower. The height is widened to 64 bits
    // before the shift, since shifting a 32-bit value that far is undefined.
    least.intValue = int64_t{kMinHeight} << 32 | kMinWidth;
    self->setProperty(INativeView::kMinimumSize, least);
  }
  const Rect list = listRect();
  // The adopted reference ends with this statement, so list_ is a plain pointer that stays valid
  // through the parent's hold on the child.
  list_ = addChild(self, adoptReference(handOverNativeView(new (std::nothrow) SpeakerListView(list))), list);
  const Rect venues = venuesRect();
  venues_ = addChild(self,
                     adoptReference(handOverNativeView(new (std::nothrow) VenuePanelView(
                         Rect{0, 0, venues.getWidth(), venues.getHeight()}, manager_.get()))),
                     venues);
  const Rect canvas = canvasRect();
  auto made = adoptReference(venue_ ? venue_->createView(CString(Venue::kRoomView), Variant(), canvas) : nullptr);
  canvas_ = queryReference<INativeView>(made.get());  // held while the start choice shows instead
  // The canvas is sized but not attached here; showPage does that, and the same goes for the start
  // choice below.
  if (NativeView* view = NativeView::from(canvas_.get())) view->setSize(canvas);
  if (manager_) {
    const Rect area{0, 0, canvas.right - canvas.left, canvas.bottom - canvas.top};
    startChoice_ = new (std::nothrow) StartChoiceView(area, manager_.get());
    start_ = adoptReference(handOverNativeView(startChoice_));
    // If no native view came back, the raw pointer must not be kept, because getStartChoice would
    // hand it out.
    if (!start_) startChoice_ = nullptr;
    if (NativeView* view = NativeView::from(start_.get())) view->setSize(canvas);
  }
  // Both pages must exist by now, as showPage picks between them. The title comes from list_, so
  // takeTitle also has to follow the list's creation.
  showPage();
  takeTitle();
}

// The copy takes over neither venue nor manager and registers nowhere, so its destructor has
// nothing to unregister.
MainWindowView::MainWindowView(const MainWindowView& other) : UserControl(other) {}

MainWindowView::~MainWindowView() {
  if (venue_) venue_->removeObserver(asObserver());
  if (manager_) manager_->removeObserver(asObserver());
}

bool MainWindowView::isShowingVenue() const { return !manager_ || manager_->isShowingVenue(); }

StartChoiceView* MainWindowView::getStartChoice() const { return isShowingVenue() ? nullptr : startChoice_; }

void MainWindowView::showPage() {
  NativeView* self = NativeView::from(getNativeView());
  if (!self) return;
  NativeView* shown = NativeView::from(isShowingVenue() ? canvas_.get() : start_.get());
  NativeView* hidden = NativeView::from(isShowingVenue() ? start_.get() : canvas_.get());
  // Removing a page does not destroy it, because canvas_ and start_ hold their own references. The
  // parent checks make repeated calls harmless: a page already in place is not added twice, and
  // one already out is not removed again.
  if (hidden && hidden->getParentView() == self) (void)self->removeView(hidden);
  if (shown && shown->getParentView() != self) self->addView(shown);
  invalidate();
}

int32_t MainWindowView::listWidthFor(int32_t width) {
  // Between the limits the room area keeps its width of kWidth - kListWidth and the list takes the
  // difference: a window 50 pixels wider than kWidth gets a list 50 pixels wider than kListWidth.
  return std::clamp(width - (kWidth - kListWidth), kMinListWidth, kMaxListWidth);
}

int32_t MainWindowView::venuesHeightFor(int32_t height) {
  // The panel gets 22 percent of the height within its limits: 1000 gives 220 before clamping.
  // Multiplying first matters, since 22 / 100 alone is 0 in integers.
  return std::clamp(height * 22 / 100, kVenuesHeight, kMaxVenuesHeight);
}

Rect MainWindowView::listRect() const {
  const Rect client = getClientRect();
  return Rect{0, 0, listWidthFor(client.getWidth()), venuesRect().top};
}

Rect MainWindowView::canvasRect() const {
  const Rect client = getClientRect();
  return Rect{listWidthFor(client.getWidth()), kHeadHeight, client.right, client.bottom};
}

Rect MainWindowView::newRoomRect() const { return headButtons(getClientRect())[2]; }

Rect MainWindowView::groupSettingsRect() const { return headButtons(getClientRect())[1]; }

Rect MainWindowView::wifiSetupRect() const { return headButtons(getClientRect())[0]; }

Rect MainWindowView::venuesRect() const {
  const Rect client = getClientRect();
  return Rect{0, client.bottom - venuesHeightFor(client.getHeight()), listWidthFor(client.getWidth()), client.bottom};
}

void MainWindowView::layOut() {
  // The page not shown is laid out too, so it fits when it comes.
  for (auto [child, r] : {std::pair{list_, listRect()}, std::pair{venues_, venuesRect()},
                          std::pair{canvas_.get(), canvasRect()}, std::pair{start_.get(), canvasRect()}})
    if (NativeView* view = NativeView::from(child)) view->setSize(r);
}

void MainWindowView::onSize(const Point& size) {
  UserControl::onSize(size);
  // The base class goes first because the layout reads the new size back through getClientRect.
  layOut();
  invalidate();
}

// Zero on the start page or without a venue, which lets callers that loop over or check against
// this count use venue_ without testing it.
int32_t MainWindowView::countTabs() const { return isShowingVenue() && venue_ ? venue_->countRooms() : 0; }

Rect MainWindowView::tabRect(int32_t index) const {
  const Rect client = getClientRect();
  const int32_t listWidth = listWidthFor(client.getWidth());
  const int32_t room = std::max(client.right - listWidth - 16, 1);
  // Many rooms share the line: each tab gets narrower, down to a sliver.
  const int32_t width = std::max(std::min(kTabWidth, room / std::max(countTabs(), 1)), 24);
  const int32_t left = listWidth + 8 + index * width;
  return Rect{left, kTabsTop, left + width - 4, kHeadHeight - 4};
}

Rect MainWindowView::tabCloseRect(int32_t index) const {
  const Rect tab = tabRect(index);
  return Rect{tab.right - 20, tab.top + 4, tab.right - 4, tab.bottom - 4};
}

bool MainWindowView::newRoom() {
  if (!venue_ || !isShowingVenue()) return false;
  String name;
  // Asking before the command runs means that canceling leaves the venue without a new room.
  if (!NameEntry::ask(u"New Room", u"Name of the new room:", String(), name)) return false;
  // The rename after this command goes to the active room, so it relies on the command having made
  // the new room the active one.
  CommandMsg command;
  command.category = CString("File");
  command.name = CString("New");
  if (!venue_->interpretCommand(command)) return false;
  (void)SpeakerRoomEditor(venue_->getActiveRoom()).rename(name);
  invalidate();
  return true;
}

bool MainWindowView::renameActiveRoom() {
  SpeakerRoom* room = isShowingVenue() && venue_ ? venue_->getActiveRoom() : nullptr;
  String name;
  if (!room || !NameEntry::ask(u"Rename Room", u"New name of the room:", room->getTitle(), name)) return false;
  (void)SpeakerRoomEditor(room).rename(name);
  invalidate();
  return true;
}

bool MainWindowView::closeRoom(int32_t index) {
  if (index < 0 || index >= countTabs()) return false;
  ParamGroup* group = venue_->getParams().findGroup(CString(Venue::kCloseRoomGroup));
  // The close parameters are matched to tabs by position, so the group must list them in the order
  // of the venue's rooms. The group may hold fewer than there are tabs, hence the second bound
  // check.
  IParameter* close = group && index < group->parameters.count() ? group->parameters.at(index) : nullptr;
  if (!close) return false;
  close->setValue(Variant(int32_t{1}), true);  // the command names its room
  invalidate();
  return true;
}

void MainWindowView::drawTabs(IGraphics& g) {
  Font font;
  font.size = 11;
  SpeakerRoom* active = venue_ ? venue_->getActiveRoom() : nullptr;
  for (int32_t i = 0, n = countTabs(); i < n; ++i) {
    SpeakerRoom* room = venue_->roomAt(i);
    if (!room) continue;
    const Rect tab = tabRect(i);
    g.fillRect(tab, Brush(room == active ? MainWindowView::kActiveTabColor : FormStyle::kBack));
    const Rect close = tabCloseRect(i);
    FormStyle::drawFitted(g, Rect{tab.left + 8, tab.top, close.left - 2, tab.bottom},
                          std::string(CString(room->getTitle(), TextEncoding::UTF8).str()), font, kText,
                          kAlignLeft | kAlignVCenter);
    g.drawText(close, "x", font, Brush(kText), kAlignHCenter | kAlignVCenter);
  }
}

void MainWindowView::takeTitle() {
  NativeView* self = NativeView::from(getNativeView());
  VariantValue title;
  // Without a title from the list the window keeps the one it has. Since draw calls this too, a
  // changed list title is picked up at the next redraw.
  if (!self || !list_ || !list_->getProperty(INativeView::kTitle, title)) return;
  self->setProperty(INativeView::kTitle, title);
  VariantValueClear(title);  // the copy is ours
}

void MainWindowView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  const Rect client = getClientRect();
  takeTitle();
  const int32_t listWidth = listWidthFor(client.getWidth());
  g->fillRect(Rect{listWidth, 0, client.right, kHeadHeight}, Brush(kHead));
  const bool venuePage = isShowingVenue();
  SpeakerRoom* room = venuePage && venue_ ? venue_->getActiveRoom() : nullptr;
  Font head;
  head.size = 14;
  head.style = Font::kBold;
  std::string title = "Choose a venue";
  if (venuePage)
    title = "Venue: " + std::string(CString(venue_ ? venue_->getVenueName() : String(), TextEncoding::UTF8).str());
  FormStyle::drawFitted(*g, Rect{listWidth + 12, 0, wifiSetupRect().left - 8, kTabsTop}, title, head, kText,
                        kAlignLeft | kAlignVCenter);
  drawTabs(*g);
  FormStyle::drawButton(*g, newRoomRect(), "New room", venuePage && venue_ != nullptr);
  Variant shown;
  IParameter* view = room ? room->findParameter(CString(SpeakerRoom::kViewGroupInspectorParam)) : nullptr;
  // The button looks pressed when the room's switch is on and the inspector window is really open;
  // the switch alone can still be on after the window was closed.
  FormStyle::drawButton(
      *g, groupSettingsRect(), "Group settings", view != nullptr,
      view && view->getValue(shown).asBool() && FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
  FormStyle::drawButton(*g, wifiSetupRect(), "Wi-Fi setup", true, FormWindows::instance().isOpen(WifiSetupForm::kForm));
  if (!venuePage) return;  // the start choice fills the room area
  if (room) {
    g->fillRect(canvasRect(), Brush(MainWindowView::kCanvasColor));
  } else {
    g->fillRect(canvasRect(), Brush(kNoRoom));
    Font small;
    small.size = 10;
    g->drawText(canvasRect(), "No room yet: press \"New room\".", small, Brush(kText), kAlignHCenter | kAlignVCenter);
  }
}

bool MainWindowView::onMouseDown(const MouseEvent& event) {
  const Point p = event.where;
  // This button is tested before anything that needs a venue, so Wi-Fi setup also works from the
  // start page.
  if (wifiSetupRect().pointInside(p)) {
    FormWindows& windows = FormWindows::instance();
    if (windows.isOpen(WifiSetupForm::kForm))
      windows.closeWindow(WifiSetupForm::kForm);
    else
      windows.openWindow(WifiSetupForm::kForm);
    invalidate();
    return true;
  }
  if (groupSettingsRect().pointInside(p)) {
    // The room opens and closes its group inspector as the switch goes.
    SpeakerRoom* room = venue_ ? venue_->getActiveRoom() : nullptr;
    IParameter* view = room ? room->findParameter(CString(SpeakerRoom::kViewGroupInspectorParam)) : nullptr;
    if (!view) return false;
    Variant value;
    const bool on = view->getValue(value).asBool();
    const bool shown = on && FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm);
    // A window closed from its title bar leaves the switch on: it goes off
    // first, so this press opens the window again.
    if (on && !shown) view->setValue(Variant(int32_t{0}), true);
    // With the switch on and the window open this writes 0. With the switch on but the window
    // closed, 0 was written just above and 1 follows, so the room sees a change.
    view->setValue(Variant(int32_t{shown ? 0 : 1}), true);
    invalidate();
    return true;
  }
  if (newRoomRect().pointInside(p)) {
    (void)newRoom();
    return true;
  }
  for (int32_t i = 0, n = countTabs(); i < n; ++i) {
    // The close box lies inside its tab, so it has to be tested first; otherwise the press would
    // count as one on the tab.
    if (tabCloseRect(i).pointInside(p)) return closeRoom(i);
    if (!tabRect(i).pointInside(p)) continue;
    SpeakerRoom* room = venue_->roomAt(i);
    // Pressing the tab that is already active renames its room, while pressing another one
    // activates that room.
    if (room && room == venue_->getActiveRoom())
      (void)renameActiveRoom();
    else if (room)
      venue_->setActiveRoom(room);
    invalidate();
    return true;
  }
  return false;
}

bool MainWindowView::onKeyDown(GuiEvent& event) {
  StartChoiceView* start = getStartChoice();
  // The event class is checked before the cast, which is valid for key events alone. While a venue
  // shows, getStartChoice gives null and the key is left unhandled.
  return start && event.eventClass == EventClass::kKey &&
         start->handleKey(static_cast<const KeyEvent&>(event).getCode());
}

void MainWindowView::notify(ISubject* subject, IMessage& message) {
  if (manager_ && subject == manager_->asSubject()) {
    if (message.getID() == Signals::kDestroyed) {
      manager_->removeObserver(asObserver());
      // With the manager gone isShowingVenue turns true, so the showPage call below brings back
      // the canvas.
      manager_.reset();
    }
    showPage();  // a venue opened, or the start choice again
    return;
  }
  if (venue_ && subject == venue_->asSubject()) {
    if (message.getID() == "destroyed") {
      venue_->removeObserver(asObserver());
      // From here countTabs is 0 and the "New room" button is drawn disabled.
      venue_ = nullptr;
    }
    invalidate();  // the room's name
    return;
  }
  UserControl::notify(subject, message);
}
