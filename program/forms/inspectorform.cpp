#include "program/forms/inspectorform.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "dsp/curves/curveviewmaker.h"
#include "dsp/curves/paramvalue.h"
#include "dsp/displays/curvegrid.h"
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
#include "program/forms/eqbandtable.h"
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

constexpr uint32_t kCaption = FormStyle::kDim;

constexpr int32_t kTop = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
// The tuning page: a column right of the curves.
constexpr int32_t kPageLeft = 828;
constexpr int32_t kPageRight = 1228;
constexpr int32_t kRow = 20;      // a control's height
constexpr int32_t kRowStep = 22;  // from one row to the next
constexpr int32_t kGap = 8;       // above a section's caption
// The controls of a row, side by side across the page and kCellGap apart:
// a switch in the first column, then a list or a number; the last one of a
// row takes what is left.
constexpr int32_t kCellGap = 2;
constexpr int32_t kSwitchWidth = 110;
constexpr int32_t kFilterTypeWidth = 148;
constexpr int32_t kThresholdWidth = 142;

/// A section of the tuning page: its caption and the height of what it
/// holds. Sections follow each other down the page.
struct Section {
  const char* title;
  int32_t height;
};

constexpr Section kSections[] = {
    {"EQ", EqBandTable::kHeight}, {"Input filters", 2 * kRowStep}, {"Limiter", kRowStep},
    {"Compressor", 2 * kRowStep}, {"Channel", 2 * kRowStep},
};
constexpr int32_t kSectionCount = static_cast<int32_t>(std::size(kSections));

/// The tops of the shown sections (of their first rows) one after the
/// other; a hidden section's top is -1 and takes no room.
std::vector<int32_t> sectionTops(const std::vector<bool>& shown) {
  std::vector<int32_t> tops(kSectionCount, -1);
  int32_t top = kTop;
  for (int32_t i = 0; i < kSectionCount; ++i) {
    if (!shown[i]) continue;
    tops[i] = top;
    top += kSections[i].height + kGap + FormPanel::kCaptionHeight;
  }
  return tops;
}

const std::vector<int32_t>& allSectionTops() {
  static const std::vector<int32_t> tops = sectionTops(std::vector<bool>(kSectionCount, true));
  return tops;
}

Rect shifted(const Rect& r, int32_t dx, int32_t dy) {
  return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

/// The cells of row (0-based) of the section whose first row is at top,
/// one per item of cells, across the page.
std::vector<Rect> rowCells(int32_t top, int32_t row, std::initializer_list<BoxLayout::Item> cells) {
  const Rect line{kPageLeft, top + row * kRowStep, kPageRight, top + row * kRowStep + kRow};
  return BoxLayout::row(kCellGap).place(line, cells);
}

/// The bottom of the last shown section of tops (kTop: none is).
int32_t pageBottom(const std::vector<int32_t>& tops) {
  int32_t bottom = kTop;
  for (int32_t i = 0; i < kSectionCount; ++i)
    if (tops[i] >= 0) bottom = tops[i] + kSections[i].height;
  return bottom;
}

/// The controls of the tuning page with its sections at tops, each with
/// the index of its section.
std::vector<std::pair<InspectorForm::Control, int32_t>> layControls(const std::vector<int32_t>& tops) {
  std::vector<std::pair<InspectorForm::Control, int32_t>> c;
  auto add = [&c](int32_t section, InspectorForm::Control control) { c.emplace_back(std::move(control), section); };
  const int32_t eq = tops[0];
  add(0, {"line/ch1/eq/eqallon", "All bands",
          Rect{kPageRight - 100, eq - FormPanel::kCaptionHeight, kPageRight - 2, eq - 2}, "EQ on or off"});
  for (int32_t band = 0; band < EqBandTable::kBands; ++band)
    for (int32_t column = 0; column < EqBandTable::kValueColumns; ++column)
      add(0, {"line/ch1/eq/" + EqBandTable::parameterName(band, column), "",
              shifted(EqBandTable::cellRect(band, column), kPageLeft, eq), EqBandTable::description(band, column)});
  const auto fixed = [](int32_t width) { return BoxLayout::fixed(width); };
  const BoxLayout::Item rest = BoxLayout::stretch();
  const int32_t filters = tops[1];
  for (int32_t row = 0; row < 2; ++row) {
    const std::string side = row == 0 ? "hp" : "lp";
    const std::string prefix = "line/ch1/inputfilters/" + side;
    const std::string name = row == 0 ? "High pass" : "Low pass";
    const auto cells = rowCells(filters, row, {fixed(kSwitchWidth), fixed(kFilterTypeWidth), rest});
    add(1, {prefix + "fon", name, cells[0], "Input " + name + " filter on or off"});
    add(1, {prefix + "type", "", cells[1], "Input " + name + " filter type"});
    add(1, {prefix + "freq", "", cells[2], "Input " + name + " frequency"});
  }
  const auto limiter = rowCells(tops[2], 0, {fixed(kSwitchWidth), rest});
  add(2, {"line/ch1/limit/limiteron", "Limiter", limiter[0], "Limiter on or off"});
  add(2, {"line/ch1/limit/threshold", "Threshold", limiter[1], "Limiter threshold"});
  const auto comp = rowCells(tops[3], 0, {fixed(kSwitchWidth), fixed(kThresholdWidth), rest});
  add(3, {"line/ch1/comp/on", "Compressor", comp[0], "Compressor on or off"});
  add(3, {"line/ch1/comp/threshold", "Threshold", comp[1], "Compressor threshold"});
  add(3, {"line/ch1/comp/ratio", "Ratio", comp[2], "Compressor ratio"});
  const auto times = rowCells(tops[3], 1, {rest, rest, rest});
  add(3, {"line/ch1/comp/attack", "Attack", times[0], "Compressor attack"});
  add(3, {"line/ch1/comp/release", "Release", times[1], "Compressor release"});
  add(3, {"line/ch1/comp/gain", "Gain", times[2], "Compressor make-up gain"});
  const auto level = rowCells(tops[4], 0, {fixed(kSwitchWidth), rest});
  add(4, {"line/ch1/mute", "Mute", level[0], "Input mute"});
  add(4, {"line/ch1/volume", "Volume", level[1], "Input volume"});
  const auto delay = rowCells(tops[4], 1, {fixed(kSwitchWidth), rest});
  add(4, {"line/ch1/delay_enable", "Delay", delay[0], "Input delay on or off"});
  add(4, {"line/ch1/delay", "Delay", delay[1], "Input delay time"});
  return c;
}

/// Whether path names a value of an EQ band (the band table's).
bool isBandValue(const std::string& path) {
  return path.rfind("line/ch1/eq/", 0) == 0 && path != "line/ch1/eq/eqallon";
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

std::string colorText(uint32_t color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(Color::red(color)),
                static_cast<unsigned>(Color::green(color)), static_cast<unsigned>(Color::blue(color)));
  return text;
}

/// Gives the level meter view (lent; may be null) the look of the curve
/// views beside it: their dark background, quiet lines and label colour.
void useCurveLook(IUnknown* view) {
  const auto native = queryReference<INativeView>(view);
  NativeView* meter = NativeView::from(native.get());
  if (!meter) return;
  meter->style().setValue("backcolor", colorText(CurveGrid::kBack).c_str());
  meter->style().setValue("scale.tickcolor", colorText(CurveGrid::kZeroLine).c_str());
  meter->style().setValue("scale.textcolor", colorText(CurveGrid::kText).c_str());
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
  if (nickname_) addObserverOf(nickname_.get(), asObserver());
  observing_ = true;
}

InspectorForm::InspectorForm(const InspectorForm& other) : FormPanel(other) {}

InspectorForm::~InspectorForm() { stopObserving(); }

void InspectorForm::stopObserving() {
  if (!observing_) return;
  if (nickname_) removeObserverOf(nickname_.get(), asObserver());
  observing_ = false;
}

InspectorForm* InspectorForm::create() {
  // The speaker inspector alone says which speaker is inspected; the
  // preset panel acts through it on the same speaker.
  SpeakerInspector* inspector = SpeakerInspector::peekInstance();
  return new (std::nothrow) InspectorForm(inspector ? inspector->getFocusItem() : nullptr);
}

Rect InspectorForm::eqRect() { return Rect{12, kTop, 612, kTop + 220}; }

Rect InspectorForm::presetRect() { return presetRectBelow(pageBottom(allSectionTops())); }

Rect InspectorForm::presetRectBelow(int32_t bottom) {
  const int32_t top = bottom + kGap;
  return Rect{kPageLeft, top, kPageRight, top + 150};
}

Rect InspectorForm::firmwareButtonRect() { return Rect{kPageRight - 128, 6, kPageRight, kHeadHeight - 6}; }

Rect InspectorForm::nameRect() { return Rect{kPageLeft - 360, 6, kPageLeft + 60, kHeadHeight - 6}; }

const std::vector<InspectorForm::Control>& InspectorForm::controls() {
  static const std::vector<Control> all = [] {
    std::vector<Control> c;
    for (auto& laid : layControls(allSectionTops())) c.push_back(std::move(laid.first));
    return c;
  }();
  return all;
}

Rect InspectorForm::rectOf(const std::string& path) {
  for (const Control& c : controls())
    if (c.path == path) return c.bounds;
  return Rect{};
}

Rect InspectorForm::placedRectOf(const std::string& path) const {
  for (const auto& placed : placed_)
    if (placed.first == path) return placed.second;
  return Rect{};
}

void InspectorForm::placeViews(SpeakerComponent* speaker) {
  // The curves on the left, the crossover under the EQ's; the dynamics and
  // the level meter beside them. A view the speaker has nothing for is left
  // out with its caption, and the views under it move up into its place.
  const Rect eq = eqRect();
  const int32_t bottom = eq.bottom + kCaptionHeight + 192;
  const bool hasCrossover = speaker && speaker->findByPath(String("output/ch1/xover"));
  auto placeIfAny = [this](IUnknown* view, const Rect& bounds, const char* caption) {
    if (!view) return false;
    return place(view, bounds, caption);
  };
  if (hasCrossover) {
    const Rect xover{12, eq.bottom + kCaptionHeight + 12, 612, bottom};
    placeIfAny(viewOf(speaker ? speaker->getInputEq() : nullptr, kCurveDisplayView, eq), eq, "EQ curve");
    placeIfAny(viewOf(speaker, SpeakerComponent::kCrossoverView, xover), xover, "Crossover");
  } else {
    const Rect tall{eq.left, eq.top, eq.right, bottom};  // no crossover: the EQ takes its room
    placeIfAny(viewOf(speaker ? speaker->getInputEq() : nullptr, kCurveDisplayView, tall), tall, "EQ curve");
  }
  const Rect dynamics{624, kTop, 808, kTop + 184};
  int32_t meterTop = kTop;
  if (placeIfAny(viewOf(speaker ? speaker->getCompressor() : nullptr, kCurveDisplayView, dynamics), dynamics,
                 "Dynamics"))
    meterTop = dynamics.bottom + kCaptionHeight + 12;
  const Rect meter{680, meterTop, 760, bottom};
  IUnknown* level = viewOf(speaker, SpeakerComponent::kMeterView, meter);
  useCurveLook(level);
  placeIfAny(level, meter, "Level");
}

void InspectorForm::placeControls(SpeakerComponent* speaker) {
  NativeView* self = NativeView::from(getNativeView());
  if (!speaker || !self) return;
  // A section is laid out when the speaker has a parameter of it; the
  // sections it has follow each other without gaps.
  std::vector<bool> shown(kSectionCount, false);
  for (const auto& laid : layControls(allSectionTops()))
    if (speaker->findParameterByPath(CString(laid.first.path.c_str()))) shown[laid.second] = true;
  sectionTops_ = sectionTops(shown);
  for (const auto& laid : layControls(sectionTops_)) {
    const Control& c = laid.first;
    if (!shown[laid.second]) continue;
    IParameter* parameter = speaker->findParameterByPath(CString(c.path.c_str()));
    if (!parameter) continue;  // a block this speaker does not have
    placed_.emplace_back(c.path, c.bounds);
    if (isBandValue(c.path)) continue;  // the band table's
    auto* control = new (std::nothrow) ParamControlView(c.bounds, parameter, c.label, ParamControlView::kBox);
    if (control) control->setDescription(c.what);
    const auto native = adoptReference(UserControl::handOverNativeView(control));
    NativeView* child = NativeView::from(native.get());
    if (!child) {
      placed_.pop_back();
      continue;
    }
    self->addView(child);  // the form holds it
    ++controls_;
  }
  if (shown[0]) {
    const Rect table{kPageLeft, sectionTops_[0], kPageLeft + EqBandTable::kWidth,
                     sectionTops_[0] + EqBandTable::kHeight};
    auto* bands =
        new (std::nothrow) EqBandTable(Rect{0, 0, table.getWidth(), table.getHeight()}, speaker->getInputEq());
    const int32_t count = bands ? bands->countControls() : 0;
    const auto native = adoptReference(UserControl::handOverNativeView(bands));
    if (NativeView* child = NativeView::from(native.get())) {
      child->setSize(table);
      self->addView(child);  // the form holds it
      bandTable_ = bands;
      controls_ += count;
    }
  }
}

void InspectorForm::placePresets(SpeakerComponent* speaker) {
  SpeakerInspector* inspector = SpeakerInspector::peekInstance();
  if (!inspector) return;
  const Rect bounds = presetRectBelow(pageBottom(sectionTops_.empty() ? allSectionTops() : sectionTops_));
  auto* panel =
      new (std::nothrow) PresetPanelView(Rect{0, 0, bounds.getWidth(), bounds.getHeight()}, inspector, speaker);
  (void)place(UserControl::handOverNativeView(panel), bounds, "");
}

std::vector<std::string> InspectorForm::shownSections() const {
  std::vector<std::string> shown;
  for (int32_t i = 0; i < static_cast<int32_t>(sectionTops_.size()); ++i)
    if (sectionTops_[i] >= 0) shown.emplace_back(kSections[i].title);
  return shown;
}

int32_t InspectorForm::highlightedBand() const { return bandTable_ ? bandTable_->highlightedBand() : -1; }

void InspectorForm::draw(const DrawEvent& event) {
  FormPanel::draw(event);
  IGraphics* g = event.graphics;
  if (!g) return;
  Font caption;
  caption.size = 10;
  for (int32_t i = 0; i < static_cast<int32_t>(sectionTops_.size()); ++i)
    if (sectionTops_[i] >= 0)
      g->drawText(Rect{kPageLeft, sectionTops_[i] - kCaptionHeight, kPageRight - 104, sectionTops_[i]},
                  kSections[i].title, caption, Brush(kCaption), kAlignLeft | kAlignVCenter);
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
  if (id == "destroyed") {  // the nickname: the speaker is going
    stopObserving();
    nickname_ = nullptr;
    invalidate();
    return;
  }
  if (id == "changed") {
    // The nickname: only its button shows it.
    if (nativeView) nativeView->invalidate(nameRect());
    return;
  }
  FormPanel::notify(subject, message);
}
