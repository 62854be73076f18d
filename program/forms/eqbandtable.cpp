#include "program/forms/eqbandtable.h"

#include "core/text/cstring.h"
#include "dsp/curves/paramvalue.h"
#include "params/components/component.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/formstyle.h"
#include "program/forms/paramcontrolview.h"

DEFINE_CLASS(EqBandTable, UserControl, "EqBandTable");

namespace {

/// The left edges of the columns: band number, then the five values; the
/// last is the table's right edge plus the gap between cells.
constexpr int32_t kColumns[] = {0, 32, 72, 164, 256, 332, EqBandTable::kWidth + 2};
constexpr const char* kColumnHeads[] = {"Band", "On", "Type", "Frequency", "Gain", "Q"};
constexpr const char* kParams[] = {"eqbandon", "eqtype", "eqfreq", "eqgain", "eqq"};
constexpr const char* kWhat[] = {"on or off", "filter type", "frequency", "gain", "Q"};

Rect rowOf(int32_t band, int32_t left, int32_t right) {
  const int32_t top = EqBandTable::kHeadHeight + band * EqBandTable::kRowStep;
  return Rect{left, top, right - 2, top + EqBandTable::kRowHeight};
}

}  // namespace

EqBandTable::EqBandTable() = default;

EqBandTable::EqBandTable(const Rect& bounds, Component* eq) : UserControl(bounds) {
  NativeView* self = NativeView::from(getNativeView());
  if (!eq || !self) return;
  for (int32_t band = 0; band < kBands; ++band)
    for (int32_t column = 0; column < kValueColumns; ++column) {
      IParameter* parameter = eq->findParameter(CString(parameterName(band, column).c_str()));
      if (!parameter) continue;  // a value this EQ does not have
      auto* control =
          new (std::nothrow) ParamControlView(cellRect(band, column), parameter, "", ParamControlView::kBox);
      if (control) control->setDescription(description(band, column));
      const auto native = adoptReference(UserControl::handOverNativeView(control));
      NativeView* child = NativeView::from(native.get());
      if (!child) continue;
      self->addView(child);  // the table holds it
      ++controls_;
    }
  currentBand_ = ObjectReference<IParameter>(eq->findParameter(CString("currentBand")));
  if (currentBand_) {
    addObserverOf(currentBand_.get(), asObserver());
    observing_ = true;
  }
}

EqBandTable::EqBandTable(const EqBandTable& other) : UserControl(other) {}

EqBandTable::~EqBandTable() { stopObserving(); }

void EqBandTable::stopObserving() {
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

Rect EqBandTable::cellRect(int32_t band, int32_t column) {
  return rowOf(band, kColumns[column + 1], kColumns[column + 2]);
}

int32_t EqBandTable::highlightedBand() const {
  if (!currentBand_) return -1;
  const int32_t band = ParamValue::readInt(currentBand_.get());
  return band >= 0 && band < kBands ? band : -1;
}

void EqBandTable::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g || controls_ == 0) return;
  g->fillRect(getClientRect(), Brush(FormStyle::kBack));
  Font caption;
  caption.size = 10;
  for (int32_t column = 0; column <= kValueColumns; ++column)
    g->drawText(Rect{kColumns[column], 0, kColumns[column + 1] - 2, kHeadHeight}, kColumnHeads[column], caption,
                Brush(FormStyle::kDim), kAlignLeft | kAlignVCenter);
  const int32_t selected = highlightedBand();
  for (int32_t band = 0; band < kBands; ++band) {
    const Rect cell = rowOf(band, kColumns[0], kColumns[1]);
    if (band == selected) {
      const Rect row = rowOf(band, kColumns[0], kColumns[kValueColumns + 1]);
      g->frameRect(Rect{row.left, row.top - 1, row.right + 1, row.bottom + 1}, Pen(FormStyle::kButton, 1.f));
      g->fillRect(cell, Brush(FormStyle::kButton));
    }
    g->drawText(Rect{cell.left + 4, cell.top, cell.right, cell.bottom}, std::to_string(band + 1), caption,
                Brush(FormStyle::kText), kAlignLeft | kAlignVCenter);
  }
}

void EqBandTable::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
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
