/*
 * Serves as one transparent sheet of the room canvas: it passes redraws on to the right cards and,
 * for a Master group, paints the knot and title. Attaching to a window loads the knot image and
 * starts observing; removal or destruction stops it. Signals then arrive in notify, which
 * invalidates single cards or the whole layer. The cards themselves are added from outside as
 * native children, and notify finds them by walking those children.
 */
#include "rooms/views/speakergroupview.h"

#include "appshell/views/visualstyle.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/nativeview.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/model/venue.h"
#include "rooms/views/speakerview.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(SpeakerGroupView, UserControl, "SpeakerGroupView",
                      .factory = ClassInfo::factoryOf<SpeakerGroupView>());

SpeakerGroupView::SpeakerGroupView(const Rect& size) : UserControl(size) {}

// Does nothing when onRemoved has already ended the observation.
SpeakerGroupView::~SpeakerGroupView() { observe(false); }

void SpeakerGroupView::setGroup(SpeakerGroup* group) { group_.assign(group); }

bool SpeakerGroupView::isMaster() const { return group_ && group_->getType() == kMasterGroup; }

IVisualStyle* SpeakerGroupView::canvasStyle() const {
  // The parent is looked up on each call, so before the layer is placed in a canvas its own style
  // is used.
  INativeView* parent = nativeView ? nativeView->getParentView() : nullptr;
  return parent ? parent->getVisualStyle() : getVisualStyle();
}

Rect SpeakerGroupView::getKnotRect() const {
  const Rect client = getClientRect();
  const int32_t w = knot_ ? knot_->getWidth() : kDefaultKnotSize;
  const int32_t h = knot_ ? knot_->getHeight() : kDefaultKnotSize;
  // In a client area of 500 x 300 a 20 x 20 knot gets 240, 140, 260, 160. Halves are cut
  // separately, so an odd size sits up to a pixel off centre but keeps its full width and height.
  const int32_t left = client.getWidth() / 2 - w / 2;
  const int32_t top = client.getHeight() / 2 - h / 2;
  return Rect{left, top, left + w, top + h};
}

void SpeakerGroupView::observe(bool on) {
  // Makes repeated calls harmless and keeps each registration paired with one removal.
  if (on == observing_) return;
  observing_ = on;
  if (on) {
    // Peeking avoids creating a manager just to watch it. One that appears later is not noticed
    // until the layer is attached again.
    manager_ = SpeakerNetworkManager::peekInstance();
    if (manager_) addObserverOf(manager_->asSubject(), asObserver());
    if (VenueManager* venues = VenueManager::peekInstance()) venue_.assign(venues->getActiveVenue());
    if (venue_) addObserverOf(venue_->asSubject(), asObserver());
    return;
  }
  // The manager may have gone before the view (at exit): only a live one is
  // told.
  if (manager_ && manager_ == SpeakerNetworkManager::peekInstance())
    removeObserverOf(manager_->asSubject(), asObserver());
  manager_ = nullptr;
  // Uses the venue stored on attaching, not the active one, which may have changed since. The held
  // reference keeps it alive until here.
  if (venue_) removeObserverOf(venue_->asSubject(), asObserver());
  venue_.reset();
}

void SpeakerGroupView::onAttached(int32_t) {
  // Loaded on attaching because the parent, whose style names the image, is known by then.
  knot_.assign(VisualStyle(canvasStyle()).getImage("masterNode"));
  observe(true);
}

void SpeakerGroupView::onRemoved(int32_t) { observe(false); }

void SpeakerGroupView::notify(ISubject*, IMessage& message) {
  if (messageHasId(message, "selectionChanged")) {
    // A message without arguments, or with an object of another kind, gives null and is ignored.
    auto* item = message.getArgCount() > 0 ? unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject()) : nullptr;
    if (!item || !group_ || !nativeView) return;
    // Only the cards of that speaker show its selection (the layer spans
    // the whole canvas).
    for (int32_t i = 0; i < nativeView->countChildren(); ++i) {
      NativeView* child = NativeView::from(nativeView->getChild(i));
      auto* card = child ? unknownCast<SpeakerView>(child->getUserControl()) : nullptr;
      SpeakerPositionComponent* component = card ? card->getComponent() : nullptr;
      SpeakerPosition* position = component ? component->getPosition() : nullptr;
      // The search goes on after a match, so several cards of one speaker are all redrawn.
      if (!position || position->getSpeaker() != item) continue;
      Rect area;
      child->getSize(area);
      nativeView->invalidate(area);
    }
  } else if (messageHasId(message, Signals::kChanged)) {
    // The sender is not checked: "changed" from the manager or from the venue redraws the layer
    // alike.
    invalidate();
  }
}

void SpeakerGroupView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  // isMaster also guarantees a group, which the title below relies on.
  if (!g || !isMaster()) return;
  VisualStyle style(canvasStyle());
  const Rect knot = getKnotRect();
  if (knot_) {
    g->drawImageAt(knot_.get(), Point{knot.left, knot.top}, nullptr);
  } else {
    g->fillEllipse(knot, style.getTextBrush());
  }
  const Rect client = getClientRect();
  const std::string title = CString(group_->getTitle(), TextEncoding::UTF8).str();
  // The title starts one pixel below the knot and is centred across the full width, so it stays
  // aligned with the knot whatever the image's size.
  g->drawText(Rect{client.left, knot.bottom + 1, client.right, client.bottom}, title,
              style.getFont("textfont", getDefaultFont()), style.getTextBrush(), kAlignHCenter | kAlignTop);
}
