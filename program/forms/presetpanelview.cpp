/*
 * Shows an inspector's presets as a list beside four command buttons and turns presses into
 * commands to that inspector. The panel paints rows and buttons itself; an ItemView holds the
 * selected row, and selected_ remembers its title, so keepSelection can find the preset again when
 * the model reports "changed". A button sets one of the inspector's parameters to 1, and only
 * while target confirms that the inspector works on the component shown. Saving also asks for a
 * name before it commits. Once the inspector is destroyed, forget clears the links, and list,
 * command and target answer null.
 */
#include "program/forms/presetpanelview.h"

#include <algorithm>

#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/ialert.h"
#include "platform/gui/items/drawinfo.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/tooltipevent.h"
#include "platform/gui/views/wheelevent.h"
#include "platform/guivalues/mouseevent.h"
#include "program/forms/formstyle.h"
#include "program/forms/paramcontrolview.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/presets/presetlistmodel.h"
#include "rooms/presets/presetnameeditor.h"
#include "speakers/components/speakercomponent.h"

DEFINE_CLASS(PresetPanelView, UserControl, "PresetPanelView");

namespace {

/// The inspector's command parameter and the label of each button.
struct ButtonRow {
  const char* parameter;
  const char* label;
  const char* tip;
};
// The index of a row is the button number, so the order has to match kSave, kLoad and kResetNotch
// as the methods use them; the assertion below checks the number of rows alone.
constexpr ButtonRow kButtons[] = {
    {Inspector::kSavePreset, "Save Preset", "Saves the settings shown as a new preset, under a name you type"},
    {Inspector::kLoadPreset, "Load Preset", "Loads the selected preset into the settings shown"},
    {Inspector::kResetEq, "Reset EQ", "Sets every EQ band back to its default and switches the EQ on"},
    {Inspector::kResetNotch, "Reset Notch", "Sets the notch filters back to their defaults"},
};
constexpr const char* kListTip =
    "A press selects a preset; on the selected one, a press on X arms deleting it and a press on Delete deletes it";
static_assert(sizeof kButtons / sizeof kButtons[0] == PresetPanelView::kButtonCount);

void tellRefused(const String& why) {
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return;
  String text("The preset was not saved: ");
  text.append(why);
  alert->setMessage(text.data(), AlertKind::kError);
  (void)alert->run();
}

}  // namespace

PresetPanelView::PresetPanelView() = default;

PresetPanelView::PresetPanelView(const Rect& bounds, Inspector* inspector, SpeakerComponent* shown)
    : UserControl(bounds, StyleFlags{}, String(kTitle)), inspector_(inspector), shown_(shown) {
  if (!inspector_) return;
  inspector_->addObserver(asObserver());
  PresetListModel& presets = inspector_->getPresetList();
  presets.addObserver(asObserver());
  // The list keeps its selection in the view it is shown in.
  view_ = ItemView::create(Rect{0, 0, bounds.getWidth(), bounds.getHeight()}, kRowHeight);
  // Without an ItemView the inspector is still observed: list answers null, so no rows are shown
  // and Load is disabled, while the other buttons can go on working.
  if (!view_) return;
  listView_ = adoptReference(view_->getNativeView());
  view_->setModel(&presets);
}

PresetPanelView::PresetPanelView(const PresetPanelView& other) : UserControl(other) {}

PresetPanelView::~PresetPanelView() { forget(); }

// The model leaves the view before the view is let go, and both observers are removed while
// inspector_ can still hand out its list. The cleared members make a second call do nothing, as
// when the destructor follows "destroyed".
void PresetPanelView::forget() {
  if (view_) {
    view_->setModel(nullptr);
    view_ = nullptr;
    listView_ = nullptr;
  }
  if (inspector_) {
    inspector_->getPresetList().removeObserver(asObserver());
    inspector_->removeObserver(asObserver());
    inspector_ = nullptr;
  }
}

PresetListModel* PresetPanelView::list() const { return inspector_ && view_ ? &inspector_->getPresetList() : nullptr; }

// Null for a number out of range or a parameter the inspector does not find. buttonRect then gives
// an empty rectangle, so that button is not drawn, and the others keep their places.
IParameter* PresetPanelView::command(int32_t button) const {
  if (!inspector_ || button < 0 || button >= kButtonCount) return nullptr;
  return inspector_->findParameter(CString(kButtons[button].parameter));
}

SpeakerComponent* PresetPanelView::target() const {
  SpeakerComponent* target = inspector_ ? inspector_->getInspectedComponent() : nullptr;
  // A preset command acts on the inspector's target: only while that is
  // what the form shows does a button do what it seems to.
  return target && target == shown_.get() ? target : nullptr;
}

const char* PresetPanelView::labelOf(int32_t button) {
  return button >= 0 && button < kButtonCount ? kButtons[button].label : "";
}

Rect PresetPanelView::buttonRectIn(const Rect& client, int32_t button) {
  const int32_t top = client.top + kTitleHeight + button * (kButtonHeight + 6);
  return Rect{client.right - kButtonWidth, top, client.right, top + kButtonHeight};
}

// place counts from the first row in view, not from the start of the list. The height is one pixel
// short of kRowHeight, which leaves a line between rows.
Rect PresetPanelView::rowRectIn(const Rect& client, int32_t place) {
  const int32_t top = client.top + kTitleHeight + place * kRowHeight;
  return Rect{client.left, top, client.right - kButtonWidth - 8, top + kRowHeight - 1};
}

Rect PresetPanelView::buttonRect(int32_t button) const {
  return command(button) ? buttonRectIn(getClientRect(), button) : Rect{};
}

Rect PresetPanelView::listRect() const {
  const Rect client = getClientRect();
  return Rect{client.left, client.top + kTitleHeight, client.right - kButtonWidth - 8, client.bottom};
}

// A row cut off at the bottom does not count; the minimum of 1 gives even a very low panel one row
// to show and scroll by.
int32_t PresetPanelView::visibleRows() const { return std::max(1, listRect().getHeight() / kRowHeight); }

// An empty rectangle means that the row does not exist or is not in view; draw stops at it and
// onMouseDown selects nothing. With 10 rows, firstRow_ at 6 and 4 in view, rows 6 to 9 have a
// place.
Rect PresetPanelView::rowRect(int32_t row) const {
  PresetListModel* presets = list();
  const int32_t shown = row - firstRow_;
  if (!presets || row >= presets->getItemCount() || shown < 0 || shown >= visibleRows()) return Rect{};
  return rowRectIn(getClientRect(), shown);
}

int32_t PresetPanelView::getSelectedRow() const {
  return view_ && view_->countSelectedRows() > 0 ? view_->getSelectedRow(0) : -1;
}

// The header above the other families' presets is a row of the model but no preset, so it is
// refused. The title is stored because row numbers do not last when the rows are made anew.
bool PresetPanelView::selectRow(int32_t row) {
  PresetListModel* presets = list();
  ListViewItem* item = presets ? presets->getItem(row) : nullptr;
  if (!item || item == presets->getOtherFamiliesHeader()) return false;
  view_->selectRow(row, true);
  selected_ = item->getTitle();
  invalidate();
  return true;
}

void PresetPanelView::keepSelection() {
  PresetListModel* presets = list();
  if (!presets) return;
  // The first row that bears the title wins. With nothing remembered the loop does not run and the
  // selection is cleared below.
  for (int32_t row = 0; !selected_.isEmpty() && row < presets->getItemCount(); ++row) {
    ListViewItem* item = presets->getItem(row);
    if (item != presets->getOtherFamiliesHeader() && item->getTitle() == selected_) {
      view_->selectRow(row, true);
      return;
    }
  }
  // The rows were made anew: a row number kept from before could name
  // another preset.
  selected_ = String();
  view_->clearSelection();
  // With 5 rows left and 4 in view, a firstRow_ of 6 is brought back to 1.
  firstRow_ = std::clamp(firstRow_, 0, std::max(0, presets->getItemCount() - visibleRows()));
}

// True also means that command(button) is not null, which press and save rely on. Load needs a
// selected preset, and Reset Notch a component that has a notch EQ.
bool PresetPanelView::isEnabled(int32_t button) const {
  SpeakerComponent* speaker = command(button) ? target() : nullptr;
  if (!speaker) return false;
  switch (button) {
    case kLoad: {
      PresetListModel* presets = list();
      return presets && presets->getSelectedPreset() != nullptr;
    }
    case kResetNotch:
      return speaker->getNotchEq() != nullptr;
    default:
      return true;
  }
}

bool PresetPanelView::press(int32_t button) {
  if (!isEnabled(button)) return false;
  // Save goes its own way because it needs a name; for the other buttons, setting 1 is the whole
  // command.
  if (button == kSave) return save();
  command(button)->setValue(Variant(int32_t{1}), true);
  invalidate();
  return true;
}

bool PresetPanelView::save() {
  if (!isEnabled(kSave)) return false;
  IParameter* name = inspector_->findParameter(CString(Inspector::kNewPresetNameParam));
  IParameter* cancel = inspector_->findParameter(CString(Inspector::kCancelPreset));
  // Both are looked up before the naming starts, so that a naming once begun can be either
  // committed or canceled.
  if (!name || !cancel) return false;
  // The inspector begins the naming: it proposes a free name.
  command(kSave)->setValue(Variant(int32_t{1}), true);
  if (inspector_->getNameEditor().getState() != PresetNameEditor::kNaming) return false;
  String proposed;
  name->toString(proposed);
  std::string typed = toUtf8(proposed);
  bool confirmed = ParamControlView::askText(labelOf(kSave), "Name of the preset:", typed);
  // The entry ran its own loop: the inspector may have gone meanwhile.
  if (!inspector_) return false;
  const String chosen(typed.c_str(), TextEncoding::UTF8);
  String why;
  if (confirmed && !PresetListModel::isLegalName(chosen, why)) {
    tellRefused(why);
    confirmed = false;
  }
  // A refused name takes the same way as a canceled entry. target is asked again because the
  // inspector may have turned to another component while the entry was open, and the preset would
  // then hold the wrong settings.
  if (!confirmed || !target()) {
    cancel->setValue(Variant(int32_t{1}), true);
    return false;
  }
  // Committing the name makes the inspector save under it.
  name->setValue(Variant(chosen), true);
  invalidate();
  return true;
}

void PresetPanelView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  g->fillRect(client, Brush(kBack));
  const Font caption = font(10);
  g->drawText(Rect{client.left, client.top, client.right, client.top + kTitleHeight - 2}, kTitle, caption, Brush(kDim),
              kAlignLeft | kAlignVCenter);
  const Rect area = listRect();
  g->fillRect(area, Brush(kControl));
  PresetListModel* presets = list();
  const int32_t count = presets ? presets->getItemCount() : 0;
  if (count == 0)
    g->drawText(Rect{area.left + 6, area.top, area.right - 6, area.top + kRowHeight}, kNoPresets, caption, Brush(kDim),
                kAlignLeft | kAlignVCenter);
  const int32_t selected = getSelectedRow();
  for (int32_t row = firstRow_; row < count; ++row) {
    const Rect r = rowRect(row);
    if (r.getHeight() <= 0) break;
    if (row == selected) g->fillRect(r, Brush(kSelected));
    // The list draws its cells: the title (another family's with where it
    // came from, the header dimmed) and the selected row's delete mark.
    DrawInfo info;
    info.view = getNativeView();
    info.graphics = g;
    info.style.font = caption;
    info.style.textBrush = Brush(kText);
    info.style.backBrush = Brush(row == selected ? kSelected : kControl);
    info.state = row == selected ? DrawInfo::kSelected : 0;
    // Column 0 takes the title and column 1 the strip of kMarkWidth at the right, the same strip
    // onMouseDown treats as the delete mark.
    info.rect = Rect{r.left + 6, r.top, r.right - kMarkWidth, r.bottom};
    presets->drawCell(ItemIndex(row), 0, info);
    info.rect = Rect{r.right - kMarkWidth, r.top, r.right - 6, r.bottom};
    presets->drawCell(ItemIndex(row), 1, info);
  }
  for (int32_t button = 0; button < kButtonCount; ++button) {
    const Rect r = buttonRect(button);
    if (r.getHeight() > 0) drawButton(*g, r, labelOf(button), isEnabled(button));
  }
}

bool PresetPanelView::onMouseDown(const MouseEvent& event) {
  for (int32_t button = 0; button < kButtonCount; ++button) {
    if (!buttonRect(button).pointInside(event.where)) continue;
    (void)press(button);
    return true;
  }
  PresetListModel* presets = list();
  if (!presets || !listRect().pointInside(event.where)) return false;
  // A press below the last row, or on a cut-off row at the bottom, gives a row without a
  // rectangle; it is taken but selects nothing.
  const int32_t row = firstRow_ + (event.where.y - listRect().top) / kRowHeight;
  if (rowRect(row).getHeight() <= 0 || !selectRow(row)) return true;
  // Then the list's delete gesture: the mark of the selected row, pressed
  // after a press on that row, arms it; the next press deletes.
  const int32_t column = event.where.x >= listRect().right - kMarkWidth ? 1 : 0;
  (void)view_->editCell(row, column, &event);
  invalidate();
  return true;
}

bool PresetPanelView::onWheel(GuiEvent& event) {
  PresetListModel* presets = list();
  if (event.eventClass != EventClass::kWheel || !presets) return false;
  const auto& wheel = static_cast<const WheelEvent&>(event);
  const int32_t last = std::max(0, presets->getItemCount() - visibleRows());
  // With 10 rows and 4 in view, firstRow_ stays between 0 and 6. At either end the wheel is still
  // taken.
  firstRow_ = std::clamp(firstRow_ + (wheel.direction == WheelEvent::kUp ? -1 : 1), 0, last);
  invalidate();
  return true;
}

std::string PresetPanelView::tooltipAt(const Point& where) const {
  for (int32_t button = 0; button < kButtonCount; ++button)
    if (buttonRect(button).pointInside(where)) return kButtons[button].tip;
  return list() && listRect().pointInside(where) ? kListTip : std::string();
}

bool PresetPanelView::onTooltip(GuiEvent& event) {
  auto& tip = static_cast<TooltipEvent&>(event);
  tip.text = tip.eventType == TooltipEvent::kHide ? std::string() : tooltipAt(tip.where);
  tip.visible = !tip.text.empty();
  return true;
}

// The subject is compared because the inspector and its list both report here. "destroyed" from
// the inspector and "changed" from the list need work first; other messages just redraw, since
// draw asks isEnabled and the model afresh. The base class hears each message too.
void PresetPanelView::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  if (inspector_ && subject == inspector_->asSubject() && id == "destroyed") {
    forget();  // the list goes with the inspector
  } else if (inspector_ && subject == inspector_->getPresetList().asSubject() && id == "changed") {
    keepSelection();
  }
  invalidate();
  UserControl::notify(subject, message);
}
