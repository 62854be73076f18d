#include "program/forms/mainwindowview.h"

#include "core/text/cstring.h"
#include "params/components/commandmsg.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/mouseevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/venuepanelview.h"
#include "rooms/speakerroom.h"
#include "rooms/venue.h"
#include "rooms/venuemanager.h"

DEFINE_CLASS(MainWindowView, UserControl, "MainWindowView");

namespace {

constexpr uint32_t kHead = Color::make(0x2B, 0x30, 0x38);
constexpr uint32_t kText = Color::make(0xE8, 0xEA, 0xED);
constexpr uint32_t kButton = Color::make(0x3D, 0x6F, 0xA5);
constexpr uint32_t kNoRoom = Color::make(0x1E, 0x22, 0x27);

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
  const Rect listRect{0, 0, kListWidth, venuesRect().top};
  list_ = addChild(self, handOverNativeView(new (std::nothrow) SpeakerListView(listRect)), listRect);
  const Rect venues = venuesRect();
  venues_ = addChild(
      self,
      handOverNativeView(new (std::nothrow) VenuePanelView(Rect{0, 0, venues.right - venues.left, kVenuesHeight})),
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

Rect MainWindowView::canvasRect() const {
  const Rect client = getClientRect();
  return Rect{kListWidth, kHeadHeight, client.right, client.bottom};
}

Rect MainWindowView::newRoomRect() const {
  const Rect client = getClientRect();
  return Rect{client.right - 100, 6, client.right - 10, kHeadHeight - 6};
}

Rect MainWindowView::venuesRect() const {
  const Rect client = getClientRect();
  return Rect{0, client.bottom - kVenuesHeight, kListWidth, client.bottom};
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
  g->fillRect(Rect{kListWidth, 0, client.right, kHeadHeight}, Brush(kHead));
  SpeakerRoom* room = venue_ ? venue_->getActiveRoom() : nullptr;
  Font head;
  head.size = 14;
  head.style = Font::kBold;
  const std::string name = room ? std::string(CString(room->getTitle(), TextEncoding::UTF8).str()) : "No room";
  g->drawText(Rect{kListWidth + 12, 0, client.right - 110, kHeadHeight}, "Room: " + name, head, Brush(kText),
              kAlignLeft | kAlignVCenter);
  Font small;
  small.size = 10;
  const Rect button = newRoomRect();
  g->fillRect(button, Brush(kButton));
  g->drawText(button, "New room", small, Brush(kText), kAlignHCenter | kAlignVCenter);
  if (room) {
    g->fillRect(canvasRect(), Brush(MainWindowView::kCanvasColor));
  } else {
    g->fillRect(canvasRect(), Brush(kNoRoom));
    g->drawText(canvasRect(), "No room yet: press \"New room\".", small, Brush(kText), kAlignHCenter | kAlignVCenter);
  }
}

bool MainWindowView::onMouseDown(const MouseEvent& event) {
  const Rect b = newRoomRect();
  const Point p = event.where;
  if (!venue_ || p.x < b.left || p.x >= b.right || p.y < b.top || p.y >= b.bottom) return false;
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
