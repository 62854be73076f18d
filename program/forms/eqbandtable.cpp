/*
 * Lays out an EQ's bands as a grid and fills it with one child control per parameter found. The
 * constructor does all the looking up; after that the children handle their own values, and draw()
 * paints just the heads, the band numbers and the mark on the selected row. Controls and painting
 * take their places from the same column layout, so they stay aligned. The table observes the
 * selected-band parameter alone, and notify() turns its changes into a redraw.
 */
#include "program/forms/eqbandtable.h"

#include <vector>

#include "core/text/cstring.h"
#include "dsp/curves/paramvalue.h"
#include "params/components/component.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/boxlayout.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formstyle.h"
#include "program/forms/paramcontrolview.h"

DEFINE_CLASS(EqBandTable, UserControl, "EqBandTable");

namespace {

/// The columns across the table, kCellGap apart: the band's number, then
/// its five values, the last (Q) taking what is left.
constexpr int32_t kCellGap = 2;
// The fixed columns take 322 pixels and the five gaps 10, so of the table's 400 the Q column gets
// 68. These items, kColumnHeads and the cell indexes must keep the same order; kParams and kWhat
// follow it without the band's number.
constexpr BoxLayout::Item kColumns[] = {BoxLayout::fixed(30), BoxLayout::fixed(38), BoxLayout::fixed(90),
                                        BoxLayout::fixed(90), BoxLayout::fixed(74), BoxLayout::stretch()};
constexpr const char* kColumnHeads[] = {"Band", "On", "Type", "Frequency", "Gain", "Q"};
constexpr const char* kParams[] = {"eqbandon", "eqtype", "eqfreq", "eqgain", "eqq"};
constexpr const char* kWhat[] = {"on or off", "filter type", "frequency", "gain", "Q"};

/// The cells of the line from top to bottom, one per column.
std::vector<Rect> cellsOf(int32_t top, int32_t bottom) {
  return BoxLayout::row(kCellGap).place(Rect{0, top, EqBandTable::kWidth, bottom}, kColumns);
}

/// The cells of band's row (0-based).
std::vector<Rect> rowOf(int32_t band) {
  // Band 2 starts at 16 + 2 * 22 = 60 and ends at 80; the next row starts at 82, which leaves two
  // pixels between them for the frame of the selected row.
  const int32_t top = EqBandTable::kHeadHeight + band * EqBandTable::kRowStep;
  return cellsOf(top, top + EqBandTable::kRowHeight);
}

}  // namespace

EqBandTable::EqBandTable() = default;

EqBandTable::EqBandTable(const Rect& bounds, Component* eq) : UserControl(bounds) {
  NativeView* self = NativeView::from(getNativeView());
  // Without an EQ or a native view to put children in, the table stays empty: controls_ remains 0
  // and draw() paints nothing.
  if (!eq || !self) return;
  for (int32_t band = 0; band < kBands; ++band)
    for (int32_t column = 0; column < kValueColumns; ++column) {
      IParameter* parameter = eq->findParameter(CString(parameterName(band, column).c_str()));
      if (!parameter) continue;  // a value this EQ does not have
      auto* control =
          new (std::nothrow) ParamControlView(cellRect(band, column), parameter, "", ParamControlView::kBox);
      if (control) control->setDescription(description(band, column));
      // The adopted reference is released at the end of each pass, so the control lives on through
      // the parent's hold on it.
      const auto native = adoptReference(UserControl::handOverNativeView(control));
      NativeView* child = NativeView::from(native.get());
      // A control that could not be made leaves its cell empty and is not counted.
      if (!child) continue;
      self->addView(child);  // the table holds it
      ++controls_;
    }
  // An EQ without this parameter still gets its controls; highlightedBand() then answers -1.
  currentBand_ = ObjectReference<IParameter>(eq->findParameter(CString("currentBand")));
  if (currentBand_) {
    addObserverOf(currentBand_.get(), asObserver());
    observing_ = true;
  }
}

EqBandTable::EqBandTable(const EqBandTable& other) : UserControl(other) {}

// The observer has to be removed here, while currentBand_ still holds the parameter; the member's
// own destruction comes later.
EqBandTable::~EqBandTable() { stopObserving(); }

void EqBandTable::stopObserving() {
  // The flag makes a second call harmless: after "destroyed" the destructor calls this again, when
  // currentBand_ is already null.
  if (!observing_) return;
  removeObserverOf(currentBand_.get(), asObserver());
  observing_ = false;
}

std::string EqBandTable::parameterName(int32_t band, int32_t column) {
  return std::string(kParams[column]) + std::to_string(band + 1);
}

std::string EqBandTable::description(int32_t band, int32_t column) {
  return "EQ band " + std::to_string(band + 1) + " " + kWhat[column];
}

// Cell 0 of a row holds the band's number, so value column 0 (on) lies in cell 1 and column 4 (Q)
// in cell 5.
Rect EqBandTable::cellRect(int32_t band, int32_t column) { return rowOf(band)[column + 1]; }

int32_t EqBandTable::highlightedBand() const {
  if (!currentBand_) return -1;
  const int32_t band = ParamValue::readInt(currentBand_.get());
  // A value outside 0 to 7 counts as no selection: 8 gives -1, which matches no row in draw().
  return band >= 0 && band < kBands ? band : -1;
}

void EqBandTable::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g || controls_ == 0) return;
  g->fillRect(getClientRect(), Brush(FormStyle::kBack));
  Font caption;
  caption.size = 10;
  const std::vector<Rect> heads = cellsOf(0, kHeadHeight);
  // The bound is inclusive because there are six heads: the band's number and the five value
  // columns.
  for (int32_t column = 0; column <= kValueColumns; ++column)
    g->drawText(heads[column], kColumnHeads[column], caption, Brush(FormStyle::kDim), kAlignLeft | kAlignVCenter);
  const int32_t selected = highlightedBand();
  for (int32_t band = 0; band < kBands; ++band) {
    const std::vector<Rect> cells = rowOf(band);
    const Rect cell = cells.front();
    if (band == selected) {
      const Rect row{cell.left, cell.top, cells.back().right, cell.bottom};
      // The frame reaches one pixel above and below the row, into the gap between rows, so the
      // child controls do not cover it.
      g->frameRect(Rect{row.left, row.top - 1, row.right + 1, row.bottom + 1}, Pen(FormStyle::kButton, 1.f));
      g->fillRect(cell, Brush(FormStyle::kButton));
    }
    g->drawText(Rect{cell.left + 4, cell.top, cell.right, cell.bottom}, std::to_string(band + 1), caption,
                Brush(FormStyle::kText), kAlignLeft | kAlignVCenter);
  }
}

void EqBandTable::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  // stopObserving() needs the parameter, so it must run before the reference is dropped. The
  // redraw then removes the highlight.
  if (id == "destroyed") {  // the EQ is going
    stopObserving();
    currentBand_ = nullptr;
    invalidate();
    return;
  }
  if (id == "changed") {
    invalidate();
    return;
  }
  UserControl::notify(subject, message);
}
