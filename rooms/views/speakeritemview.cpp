/*
 * Paints one placed speaker as a small card and supplies the same card as a drag picture. Each
 * draw follows component, position and network item afresh, because the speaker may come or go
 * between paints. Without an item the grey card is drawn; otherwise a Card is filled in and handed
 * to drawCard, which createDragImage shares. Drawing also points marks_ at the speaker being
 * shown, and a "changed" message from its parameters comes back through notify, which invalidates
 * the view and so leads to the next draw.
 */
#include "rooms/views/speakeritemview.h"

#include <string>

#include "appshell/views/visualstyle.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/icontextmenuhandler.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/contextmenuevent.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(SpeakerItemView, UserControl, "SpeakerItemView");

void SpeakerItemView::setStyleName(INativeView* view, const char* name) {
  if (!view) return;
  String text(name);
  VariantValue v;
  v.type = VariantValue::kString;
  v.text = text.getText();
  view->setProperty(INativeView::kStyleName, v);
}

SpeakerItemView::SpeakerItemView(SpeakerPositionComponent* component)
    : UserControl(Rect{0, 0, kWidth, kHeight}), component_(component) {
  setStyleName(getNativeView(), kFormName);
}

IUnknown* SpeakerItemView::getController() { return component_ ? component_->asUnknown() : nullptr; }

bool SpeakerItemView::onContextMenu(GuiEvent& event) {
  const auto& request = static_cast<const ContextMenuEvent&>(event);
  // The same lookup as the item's bindings: "Speaker" is the live speaker's
  // network item, or the stand-by component of an absent one.
  ObjectNode* speaker = component_ ? component_->findChild(String("Speaker")) : nullptr;
  // The query is also made with null when there is no component or no "Speaker" child; the menu is
  // then left as it came. The handler's result is dropped because the return value below does not
  // depend on it.
  if (auto handler = queryReference<IContextMenuHandler>(speaker ? speaker->asUnknown() : nullptr))
    (void)handler->appendContextMenu(request.menu);
  return false;
}

void SpeakerItemView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  VisualStyle style(getVisualStyle());
  const Rect r = getClientRect();
  SpeakerPosition* position = component_ ? component_->getPosition() : nullptr;
  // A null item covers three cases: no component, a component without a position, and a position
  // whose speaker is absent. A non-null item therefore proves that component_ and position are
  // set, and the code after the early return uses both unchecked.
  SpeakerNetworkItem* item = position ? position->getSpeaker() : nullptr;
  const Font font = style.getFont("textfont", getDefaultFont());
  const uint32_t text = style.getTextColor();

  if (!item) {
    const uint32_t absent = style.getColor("absentcolor", Color::make(0xB0, 0xB0, 0xB0));
    // The fill takes the absent colour at alpha 0x60, 96 of 255, so the canvas shows through,
    // while the frame uses the colour as the style gives it.
    g->fillRect(r, Brush(Color::withAlpha(absent, 0x60)));
    g->frameRect(r, Pen(absent, 1.f));
    g->drawText(Rect{r.left + 2, r.top + 4, r.right - 2, r.top + 28}, "not found", font, Brush(absent),
                kAlignHCenter | kAlignVCenter);
    // A position still knows its speaker's identifier while the speaker is absent, so the card can
    // tell which one is missing.
    if (position)
      g->drawText(Rect{r.left + 4, r.top + 28, r.right - 4, r.top + 44}, toUtf8(position->getSpeakerID()), font,
                  Brush(text), kAlignHCenter | kAlignVCenter);
    // Drops the observers and parameter references of the speaker drawn before, which this card no
    // longer shows.
    marks_.watch(nullptr);
    return;
  }
  Card card;
  card.font = font;
  card.back = style.getColor("backcolor", kCardColor);
  // The frame follows the text colour unless the highlight below replaces it.
  card.text = card.frame = text;
  Variant hilite;
  IParameter* selected = component_->getParams().findParameterByTag(SpeakerPositionComponent::kHilite);
  // getValue fills hilite, so it has to run before the isFloat test; the type tests in turn keep
  // asInt away from values that are not numbers.
  if (selected && (selected->getValue(hilite).isInt() || hilite.isFloat()) && hilite.asInt() != 0) {
    card.frame = style.getColor("hilitecolor", Color::make(0xFF, 0x8C, 0x00));
    card.frameWidth = 3.f;
  }
  String name;
  if (IParameter* p = item->getParams().lookup("name")) p->toString(name);
  card.name = toUtf8(name);
  card.id = toUtf8(position->getSpeakerID());
  // watch must come before getState, which reads the parameters held by marks_. Calling it on
  // every paint costs little, since it returns early while speaker and parameters are unchanged.
  marks_.watch(item->getSpeakerComponent());
  card.state = marks_.getState();
  drawCard(*g, r, card);
}

void SpeakerItemView::drawCard(IGraphics& g, const Rect& r, const Card& card) {
  g.fillRect(r, Brush(card.back));
  g.frameRect(r, Pen(card.frame, card.frameWidth));
  g.drawText(Rect{r.left + 4, r.top + 4, r.right - 4, r.top + 28}, card.name, card.font, Brush(card.text),
             kAlignHCenter | kAlignVCenter);
  g.drawText(Rect{r.left + 4, r.top + 28, r.right - 4, r.top + 44}, card.id, card.font, Brush(card.text),
             kAlignHCenter | kAlignVCenter);
  // On the 80 x 60 card this area runs from x 4 to 76 and y 44 to 58: 72 wide, enough for three
  // marks, and 14 high for marks of 13.
  SpeakerStateMarks::draw(g, Rect{r.left + 4, r.top + 44, r.right - 4, r.bottom - 2}, card.state);
}

IBitmap* SpeakerItemView::createDragImage(SpeakerNetworkItem* item) {
  if (!item) return nullptr;
  IGraphicsHelper* helper = GetGraphicsHelper();
  IBitmap* bitmap = helper ? helper->createBitmap(kWidth, kHeight, IBitmap::kTransparent, 1.f) : nullptr;
  if (!bitmap) return nullptr;
  // No style is asked here, as there is no view to take one from: the card keeps its default
  // colours and thin frame, even for a selected speaker.
  Card card;
  card.font = getDefaultFont();
  String name;
  if (IParameter* p = item->getParams().lookup("name")) p->toString(name);
  card.name = toUtf8(name);
  card.id = toUtf8(item->getSpeakerId());
  card.state = SpeakerStateMarks::stateOf(item->getSpeakerComponent());
  // The graphics object is held only for this statement, so its reference is given up before the
  // bitmap goes to the caller.
  if (auto g = adoptReference(helper->createGraphics(bitmap))) drawCard(*g, Rect{0, 0, kWidth, kHeight}, card);
  return bitmap;
}

void SpeakerItemView::notify(ISubject* subject, IMessage& message) {
  if (message.getID() == "changed") {
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
