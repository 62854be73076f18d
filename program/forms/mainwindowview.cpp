#include "program/forms/mainwindowview.h"

#include <algorithm>
#include <utility>

#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formstyle.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/venuepanelview.h"
#include "program/forms/wifisetupform.h"
#include "rooms/speakerroom.h"
#include "rooms/venue.h"
#include "rooms/venuemanager.h"

DEFINE_CLASS(MainWindowView, UserControl, "MainWindowView");

namespace {

constexpr uint32_t kHead = FormStyle::kControl;
constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kNoRoom = FormStyle::kBack;

/// Adds made (one reference, taken over) as a child of parent at bounds;
/// the child lent, or null.
INativeView* addChild(NativeView* parent, INativeView* made, const Rect& bounds) {
  NativeView* child = NativeView::from(made);
  if (!parent || !child) {
    if (made) made->release();
    return nullptr;
  }
  child->setSize(bounds);
  parent->addView(child);
  made->release();  // the parent holds it
  return child;
}

}  // namespace

MainWindowView::MainWindowView() = default;

MainWindowView::MainWindowView(const Rect& bounds, Venue* venue) : UserControl(bounds), venue_(venue) {
  if (!venue_)
    if (VenueManager* manager = VenueManager::instance()) venue_ = manager->getActiveVenue();
  if (venue_) venue_->addObserver(asObserver());
  NativeView* self = NativeView::from(getNativeView());
  if (self) {
    // The window may shrink to the smallest size that still shows all.
    VariantValue least;
    least.type = VariantValue::kInt;
    least.intValue = int64_t{kMinHeight} << 32 | kMinWidth;
    self->setProperty(INativeView::kMinimumSize, least);
  }
  const Rect list = listRect();
  list_ = addChild(self, handOverNativeView(new (std::nothrow) SpeakerListView(list)), list);
  const Rect venues = venuesRect();
  venues_ = addChild(
      self, handOverNativeView(new (std::nothrow) VenuePanelView(Rect{0, 0, venues.getWidth(), venues.getHeight()})),
      venues);
  // The window always shows the venue: the manager then autosaves it.
  if (VenueManager* manager = VenueManager::peekInstance(); manager && !manager->isShowingVenue())
    manager->setShowVenue(true);
  const Rect canvas = canvasRect();
  IUnknown* made = venue_ ? venue_->createView(CString("RoomEditView"), Variant(), canvas) : nullptr;
  INativeView* view = made ? queryInterfaceOf<INativeView>(made) : nullptr;
  if (made) made->release();
  canvas_ = addChild(self, view, canvas);
  takeTitle();
}

MainWindowView::MainWindowView(const MainWindowView& other) : UserControl(other) {}

MainWindowView::~MainWindowView() {
  if (venue_) venue_->removeObserver(asObserver());
}

int32_t MainWindowView::listWidthFor(int32_t width) {
  return std::clamp(width - (kWidth - kListWidth), kMinListWidth, kMaxListWidth);
}

int32_t MainWindowView::venuesHeightFor(int32_t height) {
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

Rect MainWindowView::newRoomRect() const {
  const Rect client = getClientRect();
  return Rect{client.right - 100, 6, client.right - 10, kHeadHeight - 6};
}

Rect MainWindowView::groupSettingsRect() const {
  const Rect newRoom = newRoomRect();
  return Rect{newRoom.left - 124, newRoom.top, newRoom.left - 10, newRoom.bottom};
}

Rect MainWindowView::wifiSetupRect() const {
  const Rect group = groupSettingsRect();
  return Rect{group.left - 100, group.top, group.left - 10, group.bottom};
}

Rect MainWindowView::venuesRect() const {
  const Rect client = getClientRect();
  return Rect{0, client.bottom - venuesHeightFor(client.getHeight()), listWidthFor(client.getWidth()), client.bottom};
}

void MainWindowView::layOut() {
  for (auto [child, r] :
       {std::pair{list_, listRect()}, std::pair{venues_, venuesRect()}, std::pair{canvas_, canvasRect()}})
    if (NativeView* view = NativeView::from(child)) view->setSize(r);
}

void MainWindowView::onSize(const Point& size) {
  UserControl::onSize(size);
  layOut();
  invalidate();
}

void MainWindowView::takeTitle() {
  NativeView* self = NativeView::from(getNativeView());
  VariantValue title;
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
  SpeakerRoom* room = venue_ ? venue_->getActiveRoom() : nullptr;
  Font head;
  head.size = 14;
  head.style = Font::kBold;
  const std::string name = room ? std::string(CString(room->getTitle(), TextEncoding::UTF8).str()) : "No room";
  FormStyle::drawFitted(*g, Rect{listWidth + 12, 0, wifiSetupRect().left - 8, kHeadHeight}, "Room: " + name, head,
                        kText, kAlignLeft | kAlignVCenter);
  FormStyle::drawButton(*g, newRoomRect(), "New room", venue_ != nullptr);
  Variant shown;
  IParameter* view = room ? room->findParameter(CString("viewGroupInspector")) : nullptr;
  FormStyle::drawButton(
      *g, groupSettingsRect(), "Group settings", view != nullptr,
      view && view->getValue(shown).asBool() && FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm));
  FormStyle::drawButton(*g, wifiSetupRect(), "Wi-Fi setup", true, FormWindows::instance().isOpen(WifiSetupForm::kForm));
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
    IParameter* view = room ? room->findParameter(CString("viewGroupInspector")) : nullptr;
    if (!view) return false;
    Variant value;
    const bool on = view->getValue(value).asBool();
    const bool shown = on && FormWindows::instance().isOpen(SpeakerRoom::kGroupInspectorForm);
    // A window closed from its title bar leaves the switch on: it goes off
    // first, so this press opens the window again.
    if (on && !shown) view->setValue(Variant(int32_t{0}), true);
    view->setValue(Variant(int32_t{shown ? 0 : 1}), true);
    invalidate();
    return true;
  }
  if (!venue_ || !newRoomRect().pointInside(p)) return false;
  CommandMsg command;
  command.category = CString("File");
  command.name = CString("New");
  (void)venue_->interpretCommand(command);
  invalidate();
  return true;
}

void MainWindowView::notify(ISubject* subject, IMessage& message) {
  if (venue_ && subject == venue_->asSubject()) {
    if (message.getID() == "destroyed") {
      venue_->removeObserver(asObserver());
      venue_ = nullptr;
    }
    invalidate();  // the room's name
    return;
  }
  UserControl::notify(subject, message);
}
