#include "program/forms/inspectorform.h"

#include <algorithm>

#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "dsp/curves/curveviewmaker.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/firmwareform.h"
#include "program/forms/formstyle.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/presetpanelview.h"
#include "program/forms/programforms.h"
#include "remote/network/serverdescription.h"
#include "rooms/inspectors/speakerinspector.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"

DEFINE_CLASS(InspectorForm, FormPanel, "InspectorForm");

namespace {

constexpr uint32_t kText = FormStyle::kText;
constexpr uint32_t kCaption = FormStyle::kDim;

constexpr int32_t kTop = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
// The tuning page: a column right of the curves.
constexpr int32_t kPageLeft = 828;
constexpr int32_t kPageRight = 1228;
constexpr int32_t kRow = 20;      // a control's height
constexpr int32_t kRowStep = 22;  // from one row to the next
constexpr int32_t kGap = 8;       // above a section's caption
constexpr int32_t kBands = 8;

/// The band grid's columns: band number, then its five controls.
constexpr int32_t kColumns[] = {kPageLeft, 860, 900, 992, 1084, 1160, kPageRight + 2};
constexpr const char* kColumnHeads[] = {"Band", "On", "Type", "Frequency", "Gain", "Q"};
/// What the band grid's controls set, by column.
constexpr const char* kBandWhat[] = {"on or off", "filter type", "frequency", "gain", "Q"};
constexpr const char* kBandParams[] = {"eqbandon", "eqtype", "eqfreq", "eqgain", "eqq"};
constexpr int32_t kGridTop = kTop + 16;  // under the column heads

struct Section {
  const char* title;
  int32_t top;  // of its first row
};

int32_t sectionTop(int32_t previousTop, int32_t previousRows) {
  return previousTop + previousRows * kRowStep + kGap + FormPanel::kCaptionHeight;
}

constexpr int32_t kFiltersTop = kGridTop + kBands * kRowStep + kGap + FormPanel::kCaptionHeight;

const std::vector<Section>& sections() {
  static const std::vector<Section> all = [] {
    std::vector<Section> s;
    s.push_back({"EQ", kTop});
    s.push_back({"Input filters", kFiltersTop});
    s.push_back({"Limiter", sectionTop(kFiltersTop, 2)});
    s.push_back({"Compressor", sectionTop(s.back().top, 1)});
    s.push_back({"Channel", sectionTop(s.back().top, 2)});
    return s;
  }();
  return all;
}

Rect rowRect(int32_t top, int32_t row, int32_t left, int32_t right) {
  return Rect{left, top + row * kRowStep, right - 2, top + row * kRowStep + kRow};
}

std::string headOf(SpeakerNetworkItem* item) {
  std::string head = "Inspector";
  if (item) {
    ServerDescription* d = item->getDescription();
    head += " - " + (d ? toUtf8(d->getName()) : std::string()) + " " + toUtf8(item->getSpeakerId());
  }
  return head;
}

IUnknown* viewOf(Component* component, const char* name, const Rect& bounds) {
  return component ? component->createView(CString(name), Variant(), bounds) : nullptr;
}

}  // namespace

InspectorForm::InspectorForm() = default;

InspectorForm::InspectorForm(SpeakerNetworkItem* item)
    : FormPanel(Rect{0, 0, kWidth, kHeight}, headOf(item)), item_(item) {
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  updatable_ = speaker && speaker->findParameterByPath(CString("firmwareupdate/updatestate"));
  placeViews(speaker);
  placeControls(speaker);
  placePresets(speaker);
  nickname_ = ObjectReference<IParameter>(speaker ? speaker->findParameter(CString("nickname")) : nullptr);
  currentBand_ =
      ObjectReference<IParameter>(speaker ? speaker->findParameterByPath(CString("line/ch1/eq/currentBand")) : nullptr);
  for (IParameter* p : {nickname_.get(), currentBand_.get()})
    if (p) addObserverOf(p, asObserver());
  observing_ = true;
}

InspectorForm::InspectorForm(const InspectorForm& other) : FormPanel(other) {}

InspectorForm::~InspectorForm() { stopObserving(); }

void InspectorForm::stopObserving() {
  if (!observing_) return;
  for (IParameter* p : {nickname_.get(), currentBand_.get()})
    if (p) removeObserverOf(p, asObserver());
  observing_ = false;
}

InspectorForm* InspectorForm::create() {
  // The speaker inspector alone says which speaker is inspected; the
  // preset panel acts through it on the same speaker.
  SpeakerInspector* inspector = SpeakerInspector::peekInstance();
  return new (std::nothrow) InspectorForm(inspector ? inspector->getFocusItem() : nullptr);
}

Rect InspectorForm::eqRect() { return Rect{12, kTop, 612, kTop + 220}; }

Rect InspectorForm::presetRect() {
  const Section& channel = sections().back();
  const int32_t top = channel.top + 2 * kRowStep + kGap;
  return Rect{kPageLeft, top, kPageRight, top + 150};
}

Rect InspectorForm::firmwareButtonRect() { return Rect{kPageRight - 128, 6, kPageRight, kHeadHeight - 6}; }

Rect InspectorForm::nameRect() { return Rect{kPageLeft - 360, 6, kPageLeft + 60, kHeadHeight - 6}; }

const std::vector<InspectorForm::Control>& InspectorForm::controls() {
  static const std::vector<Control> all = [] {
    std::vector<Control> c;
    const std::vector<Section>& s = sections();
    c.push_back({"line/ch1/eq/eqallon", "All bands",
                 Rect{kPageRight - 100, kTop - kCaptionHeight, kPageRight - 2, kTop - 2}, "EQ on or off"});
    for (int32_t band = 1; band <= kBands; ++band)
      for (int32_t column = 0; column < 5; ++column)
        c.push_back({"line/ch1/eq/" + std::string(kBandParams[column]) + std::to_string(band), "",
                     rowRect(kGridTop, band - 1, kColumns[column + 1], kColumns[column + 2]),
                     "EQ band " + std::to_string(band) + " " + kBandWhat[column]});
    const int32_t filters = s[1].top;
    for (int32_t row = 0; row < 2; ++row) {
      const std::string side = row == 0 ? "hp" : "lp";
      const std::string prefix = "line/ch1/inputfilters/" + side;
      const std::string name = row == 0 ? "High pass" : "Low pass";
      c.push_back({prefix + "fon", name, rowRect(filters, row, kPageLeft, 940), "Input " + name + " filter on or off"});
      c.push_back({prefix + "type", "", rowRect(filters, row, 940, 1090), "Input " + name + " filter type"});
      c.push_back({prefix + "freq", "", rowRect(filters, row, 1090, kPageRight + 2), "Input " + name + " frequency"});
    }
    const int32_t limiter = s[2].top;
    c.push_back({"line/ch1/limit/limiteron", "Limiter", rowRect(limiter, 0, kPageLeft, 940), "Limiter on or off"});
    c.push_back(
        {"line/ch1/limit/threshold", "Threshold", rowRect(limiter, 0, 940, kPageRight + 2), "Limiter threshold"});
    const int32_t comp = s[3].top;
    c.push_back({"line/ch1/comp/on", "Compressor", rowRect(comp, 0, kPageLeft, 940), "Compressor on or off"});
    c.push_back({"line/ch1/comp/threshold", "Threshold", rowRect(comp, 0, 940, 1084), "Compressor threshold"});
    c.push_back({"line/ch1/comp/ratio", "Ratio", rowRect(comp, 0, 1084, kPageRight + 2), "Compressor ratio"});
    c.push_back({"line/ch1/comp/attack", "Attack", rowRect(comp, 1, kPageLeft, 962), "Compressor attack"});
    c.push_back({"line/ch1/comp/release", "Release", rowRect(comp, 1, 962, 1096), "Compressor release"});
    c.push_back({"line/ch1/comp/gain", "Gain", rowRect(comp, 1, 1096, kPageRight + 2), "Compressor make-up gain"});
    const int32_t channel = s[4].top;
    c.push_back({"line/ch1/mute", "Mute", rowRect(channel, 0, kPageLeft, 940), "Input mute"});
    c.push_back({"line/ch1/volume", "Volume", rowRect(channel, 0, 940, kPageRight + 2), "Input volume"});
    c.push_back({"line/ch1/delay_enable", "Delay", rowRect(channel, 1, kPageLeft, 940), "Input delay on or off"});
    c.push_back({"line/ch1/delay", "Delay", rowRect(channel, 1, 940, kPageRight + 2), "Input delay time"});
    return c;
  }();
  return all;
}

Rect InspectorForm::rectOf(const std::string& path) {
  for (const Control& c : controls())
    if (c.path == path) return c.bounds;
  return Rect{};
}

void InspectorForm::placeViews(SpeakerComponent* speaker) {
  const Rect eq = eqRect();
  const Rect xover{12, eq.bottom + kCaptionHeight + 12, 612, eq.bottom + kCaptionHeight + 192};
  const Rect dynamics{624, kTop, 808, kTop + 184};
  const Rect meter{680, dynamics.bottom + kCaptionHeight + 12, 760, xover.bottom};
  // A view the speaker has nothing for is left out with its caption.
  auto placeIfAny = [this](IUnknown* view, const Rect& bounds, const char* caption) {
    if (view) place(view, bounds, caption);
  };
  placeIfAny(viewOf(speaker ? speaker->getInputEq() : nullptr, kCurveDisplayView, eq), eq, "EQ curve");
  if (speaker && speaker->findByPath(String("output/ch1/xover")))
    placeIfAny(viewOf(speaker, SpeakerComponent::kCrossoverView, xover), xover, "Crossover");
  placeIfAny(viewOf(speaker ? speaker->getCompressor() : nullptr, kCurveDisplayView, dynamics), dynamics, "Dynamics");
  placeIfAny(viewOf(speaker, SpeakerComponent::kMeterView, meter), meter, "Level");
}

void InspectorForm::placeControls(SpeakerComponent* speaker) {
  NativeView* self = NativeView::from(getNativeView());
  if (!speaker || !self) return;
  for (const Control& c : controls()) {
    IParameter* parameter = speaker->findParameterByPath(CString(c.path.c_str()));
    if (!parameter) continue;  // a block this speaker does not have
    auto* control = new (std::nothrow) ParamControlView(c.bounds, parameter, c.label, ParamControlView::kBox);
    if (control) control->setDescription(c.what);
    const auto native = adoptReference(UserControl::handOverNativeView(control));
    NativeView* child = NativeView::from(native.get());
    if (!child) continue;
    self->addView(child);  // the form holds it
    placedRects_.push_back(c.bounds);
    ++controls_;
  }
}

void InspectorForm::placePresets(SpeakerComponent* speaker) {
  SpeakerInspector* inspector = SpeakerInspector::peekInstance();
  if (!inspector) return;
  const Rect bounds = presetRect();
  auto* panel =
      new (std::nothrow) PresetPanelView(Rect{0, 0, bounds.getWidth(), bounds.getHeight()}, inspector, speaker);
  (void)place(UserControl::handOverNativeView(panel), bounds, "");
}

std::vector<std::string> InspectorForm::shownSections() const {
  std::vector<std::string> shown;
  const std::vector<Section>& all = sections();
  for (size_t i = 0; i < all.size(); ++i) {
    const int32_t top = all[i].top - kCaptionHeight;
    const int32_t bottom = i + 1 < all.size() ? all[i + 1].top - kCaptionHeight : kHeight;
    for (const Rect& r : placedRects_)
      if (r.top >= top && r.top < bottom) {
        shown.emplace_back(all[i].title);
        break;
      }
  }
  return shown;
}

int32_t InspectorForm::highlightedBand() const {
  if (!currentBand_) return -1;
  const int32_t band = ParamValue::readInt(currentBand_.get());
  return band >= 0 && band < kBands ? band : -1;
}

void InspectorForm::draw(const DrawEvent& event) {
  FormPanel::draw(event);
  IGraphics* g = event.graphics;
  if (!g) return;
  Font caption;
  caption.size = 10;
  const std::vector<std::string> shown = shownSections();
  for (const Section& s : sections())
    if (std::find(shown.begin(), shown.end(), s.title) != shown.end())
      g->drawText(Rect{kPageLeft, s.top - kCaptionHeight, kPageRight - 104, s.top}, s.title, caption, Brush(kCaption),
                  kAlignLeft | kAlignVCenter);
  if (std::find(shown.begin(), shown.end(), "EQ") != shown.end()) {
    // The band grid's column heads and band numbers; the selected band's
    // number on the accent, framed across its row.
    for (int32_t column = 0; column < 6; ++column)
      g->drawText(Rect{kColumns[column], kTop, kColumns[column + 1] - 2, kGridTop}, kColumnHeads[column], caption,
                  Brush(kCaption), kAlignLeft | kAlignVCenter);
    const int32_t selected = highlightedBand();
    for (int32_t band = 1; band <= kBands; ++band) {
      const Rect cell = rowRect(kGridTop, band - 1, kColumns[0], kColumns[1]);
      if (band - 1 == selected) {
        const Rect row = rowRect(kGridTop, band - 1, kColumns[0], kPageRight + 2);
        g->frameRect(Rect{row.left - 1, row.top - 1, row.right + 1, row.bottom + 1}, Pen(FormStyle::kButton, 1.f));
        g->fillRect(cell, Brush(FormStyle::kButton));
      }
      g->drawText(Rect{cell.left + 4, cell.top, cell.right, cell.bottom}, std::to_string(band), caption, Brush(kText),
                  kAlignLeft | kAlignVCenter);
    }
  }
  const Rect button = firmwareButtonRect();
  FormStyle::drawButton(*g, button, "Firmware update", updatable_);
  if (nickname_) {
    const std::string name = nickname();
    FormStyle::drawButton(*g, nameRect(), "Name: " + (name.empty() ? std::string("(none)") : name),
                          ParamValue::isWritable(nickname_.get()));
  }
}

std::string InspectorForm::nickname() const {
  if (!nickname_) return std::string();
  String name;
  nickname_->toString(name);
  return toUtf8(name);
}

bool InspectorForm::rename() {
  if (!ParamValue::isWritable(nickname_.get())) return false;
  std::string name = nickname();
  if (!ParamControlView::askText("Rename Speaker", "Name of the speaker:", name)) return false;
  nickname_->beginEdit();
  nickname_->fromString(String(name.c_str(), TextEncoding::UTF8), true);
  nickname_->endEdit();
  invalidate();
  return true;
}

bool InspectorForm::onMouseDown(const MouseEvent& event) {
  if (nickname_ && nameRect().pointInside(event.where)) {
    (void)rename();
    return true;
  }
  if (!updatable_ || !firmwareButtonRect().pointInside(event.where)) return false;
  // The firmware form shows the inspected speaker: this window's, even
  // when another speaker was selected since it opened.
  if (SpeakerNetworkItem* item = item_.get())
    if (SpeakerInspector* inspector = SpeakerInspector::peekInstance()) inspector->setFocusItem(item);
  FormWindows::instance().openWindow(FirmwareForm::kForm);
  return true;
}

bool InspectorForm::onKeyDown(GuiEvent& event) {
  const auto& key = static_cast<const KeyEvent&>(event);
  const bool closeKey = key.getCode() == KeyEvent::kEscape ||
                        (key.getCode() == 'W' && (key.getModifiers() & KeyEvent::kCtrl) &&
                         !(key.getModifiers() & (KeyEvent::kShift | KeyEvent::kAlt | KeyEvent::kMeta)));
  if (!closeKey) return false;
  FormWindows::instance().closeWindow(SpeakerInspector::kForm);
  return true;
}

void InspectorForm::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (id == "destroyed") {  // the nickname or the selected band: the speaker is going
    stopObserving();
    nickname_ = nullptr;
    currentBand_ = nullptr;
    invalidate();
    return;
  }
  if (id == "changed") {
    invalidate();
    return;
  }
  FormPanel::notify(subject, message);
}
