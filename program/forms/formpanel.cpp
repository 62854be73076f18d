/*
 * Paints the dark background, the head line and the captions around the views laid on it, and
 * keeps the head line in step with a parameter's text. Placing a view hands it to the panel's
 * native view and leaves only a Caption record here, which draw walks later. A followed name is
 * observed, and its messages reach notify, which passes the new text through setHead to both the
 * head line and the window title. stopFollowing ends this when the name is replaced, reports
 * "destroyed", or the panel goes.
 */
#include "program/forms/formpanel.h"

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formstyle.h"

DEFINE_CLASS(FormPanel, UserControl, "FormPanel");

namespace {
constexpr uint32_t kBack = FormStyle::kBack;
constexpr uint32_t kHeadBack = FormStyle::kControl;
constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kCaption = FormStyle::kDim;
constexpr uint32_t kMissing = Color::make(0x2A, 0x2E, 0x35);
}  // namespace

FormPanel::FormPanel() = default;

FormPanel::FormPanel(const Rect& bounds, const std::string& head)
    : UserControl(bounds, StyleFlags{}, String(head.c_str(), TextEncoding::UTF8)), head_(head) {}

FormPanel::FormPanel(const FormPanel& other) : UserControl(other) {}

FormPanel::~FormPanel() { stopFollowing(); }

void FormPanel::setHead(const std::string& head) {
  // An equal head returns early, so a "changed" that leaves the text alone causes no title update
  // and no repaint.
  if (head == head_) return;
  head_ = head;
  // The window takes its title from the view's title.
  if (INativeView* view = getNativeView()) {
    const String title(head.c_str(), TextEncoding::UTF8);
    VariantValue v;
    v.type = VariantValue::kString;
    v.text = title.getText();
    view->setProperty(INativeView::kTitle, v);
  }
  invalidate();
}

// The old name is let go first, so two names are never observed at once. The head is set right
// away from the present text: prefix "Group settings - " and text "Hall" give "Group settings -
// Hall". A null name leaves the head as it stands.
void FormPanel::followName(IParameter* name, const std::string& prefix) {
  stopFollowing();
  name_ = ObjectReference<IParameter>(name);
  namePrefix_ = prefix;
  if (!name_) return;
  addObserverOf(name_.get(), asObserver());
  String text;
  name_->toString(text);
  setHead(prefix + toUtf8(text));
}

void FormPanel::stopFollowing() {
  // Must come before name_ is cleared: afterwards there is no parameter left to remove the
  // observer from.
  if (name_) removeObserverOf(name_.get(), asObserver());
  name_ = nullptr;
}

void FormPanel::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (name_ && id == "destroyed") {
    stopFollowing();
    return;
  }
  if (name_ && id == "changed") {
    String text;
    name_->toString(text);
    setHead(namePrefix_ + toUtf8(text));
    return;
  }
  UserControl::notify(subject, message);
}

bool FormPanel::place(IUnknown* view, const Rect& bounds, const std::string& caption) {
  if (!view) {
    placeMissing(bounds, caption);
    return false;
  }
  // The caller's count is given back at the end of this statement. native holds a count of its own
  // until return, so a view refused below is released and an accepted one lives on through
  // addView.
  const auto native = queryReference<INativeView>(adoptReference(view).get());
  NativeView* child = NativeView::from(native.get());
  NativeView* self = NativeView::from(getNativeView());
  if (!child || !self) {
    placeMissing(bounds, caption);
    return false;
  }
  child->setSize(bounds);
  self->addView(child);  // the panel holds it
  captions_.push_back({bounds, caption, false});
  ++placed_;
  return true;
}

void FormPanel::placeMissing(const Rect& bounds, const std::string& caption) {
  captions_.push_back({bounds, caption, true});
  invalidate();
}

void FormPanel::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  g->fillRect(Rect{0, 0, client.right, kHeadHeight}, Brush(kHeadBack));
  Font head;
  head.size = 13;
  head.style = Font::kBold;
  g->drawText(Rect{12, 0, client.right - 12, kHeadHeight}, head_, head, Brush(kText), kAlignLeft | kAlignVCenter);
  Font caption;
  caption.size = 10;
  for (const Caption& c : captions_) {
    // The caption lies in the 18 units above the bounds: for a view whose top is 58 it takes 40 to
    // 58, clear of the head line that ends at 32.
    g->drawText(Rect{c.bounds.left, c.bounds.top - kCaptionHeight, c.bounds.right, c.bounds.top}, c.text, caption,
                Brush(kCaption), kAlignLeft | kAlignVCenter);
    if (c.missing) {
      g->fillRect(c.bounds, Brush(kMissing));
      g->drawText(c.bounds, "not available for this speaker", caption, Brush(kCaption), kAlignHCenter | kAlignVCenter);
    }
  }
}
