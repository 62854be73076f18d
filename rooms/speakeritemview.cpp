/*
 * Draws one speaker position as a card and passes context menu requests on to its speaker. Each
 * draw asks the component for its position and the position for its speaker, so the card holds no
 * copy of either. Without a speaker it shows a greyed "not found" card, otherwise the name, a
 * frame for the highlight and the state marks. A "changed" message leads to a repaint, which reads
 * everything afresh.
 */
#include "rooms/speakeritemview.h"

#include <string>

#include "appshell/views/visualstyle.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "params/components/icontextmenuhandler.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/contextmenuevent.h"
#include "rooms/speakerposition.h"
#include "rooms/speakerpositioncomponent.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS_ABSTRACT(SpeakerItemView, UserControl, "SpeakerItemView");

namespace {

// The card's texts are handed to drawText as UTF-8.
std::string utf8(const String& s) { return CString(s, TextEncoding::UTF8).str(); }

}  // namespace

void SpeakerItemView::setStyleName(INativeView* view, const char* name) {
  if (!view) return;
  String text(name);
  VariantValue v;
  v.type = VariantValue::kString;
  // v.text is taken from text, so that local has to live until setProperty has returned.
  v.text = text.getText();
  view->setProperty(INativeView::kStyleName, v);
}

SpeakerItemView::SpeakerItemView(SpeakerPositionComponent* component)
    : UserControl(Rect{0, 0, kWidth, kHeight}), component_(component) {
  setStyleName(getNativeView(), kFormName);
}

// Null when the view was made without a component.
IUnknown* SpeakerItemView::getController() { return component_ ? component_->asUnknown() : nullptr; }

// The cast is unchecked: the caller has to pass a ContextMenuEvent. The result is false whether or
// not a handler added entries.
bool SpeakerItemView::onCategory8(GuiEvent& event) {
  const auto& request = static_cast<const ContextMenuEvent&>(event);
  // The same lookup as the item's bindings: "Speaker" is the live speaker's
  // network item, or the stand-by component of an absent one.
  ObjectNode* speaker = component_ ? component_->findChild(String("Speaker")) : nullptr;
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
  // A missing component, position or speaker all end in a null item, and so in the absent card.
  SpeakerNetworkItem* item = position ? position->getSpeaker() : nullptr;
  const Font font = style.getFont("textfont", getDefaultFont());
  const uint32_t text = style.getTextColor();

  if (!item) {
    const uint32_t absent = style.getColor("absentcolor", Color::make(0xB0, 0xB0, 0xB0));
    g->fillRect(r, Brush(Color::withAlpha(absent, 0x60)));
    g->frameRect(r, Pen(absent, 1.f));
    g->drawText(Rect{r.left + 2, r.top + 4, r.right - 2, r.top + 28}, "not found", font, Brush(absent),
                kAlignHCenter | kAlignVCenter);
  } else {
    g->fillRect(r, Brush(style.getColor("backcolor", kCardColor)));
    Variant hilite;
    // component_ needs no check here: a non-null item can only have come through it.
    IParameter* selected = component_->getParams().findParameterByTag(SpeakerPositionComponent::kHilite);
    // getValue fills hilite before isFloat and asInt look at it, so the order of these tests
    // matters. A value that is neither int nor float counts as not highlighted.
    bool on = selected && (selected->getValue(hilite).isInt() || hilite.isFloat()) && hilite.asInt() != 0;
    if (on)
      g->frameRect(r, Pen(style.getColor("hilitecolor", Color::make(0xFF, 0x8C, 0x00)), 3.f));
    else
      g->frameRect(r, Pen(text, 1.f));
    String name;
    if (IParameter* p = item->getParams().lookup("name")) p->toString(name);
    g->drawText(Rect{r.left + 4, r.top + 4, r.right - 4, r.top + 28}, utf8(name), font, Brush(text),
                kAlignHCenter | kAlignVCenter);
  }
  // Drawn for an absent speaker too, so the card still tells which one is missing. It fills the
  // band from 28 to 44 below the top, between the name and the marks.
  if (position)
    g->drawText(Rect{r.left + 4, r.top + 28, r.right - 4, r.top + 44}, utf8(position->getSpeakerID()), font,
                Brush(text), kAlignHCenter | kAlignVCenter);
  // The absent card says so itself: marks only for a live speaker.
  marks_.watch(item ? item->getSpeakerComponent() : nullptr);
  // The state is read after watch has been given the current speaker, or null when there is none.
  if (item) SpeakerStateMarks::draw(*g, Rect{r.left + 4, r.top + 44, r.right - 4, r.bottom - 2}, marks_.getState());
}

void SpeakerItemView::notify(ISubject* subject, IMessage& message) {
  // Handled here completely; other messages go on to the base class.
  if (message.getID() == "changed") {
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
