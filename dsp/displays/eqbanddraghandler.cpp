#include "dsp/displays/eqbanddraghandler.h"

#include "dsp/displays/parameqcurvedisplay.h"

EqBandDragHandler::EqBandDragHandler(ParamEqCurveDisplay* display, int32_t band, const Point& offset)
    : MouseHandler(display), display_(display), offset_(offset), band_(band) {}

void EqBandDragHandler::onBegin() {
  fine_ = (currentEvent.keys & ParamEqCurveDisplay::kFineKey) != 0;
  anchor_ = currentEvent.where;
  IEqBands* bands = display_->getBandModel();
  if (!bands) return;
  display_->selectBand(band_);
  bands->setCurrentBand(band_);
  bands->editBand(band_, true);
  if (!bands->isBandActive(band_)) {
    changed_ = true;
    bands->setBandActive(band_, true);
    bands->setCurrentBand(band_);
    bands->bandEditDone(band_, 1);
  }
}

bool EqBandDragHandler::onMove(int32_t moveFlags) {
  IEqBands* bands = display_->getBandModel();
  if (moveFlags == 0 || !bands) return true;
  const Point& where = currentEvent.where;
  const bool fine = (currentEvent.keys & ParamEqCurveDisplay::kFineKey) != 0;
  if (fine != fine_) {
    anchor_ = where;
    fine_ = fine;
  }
  float x, y;
  if (!fine_) {
    if (where == anchor_) return true;
    x = static_cast<float>(where.x - offset_.x);
    y = static_cast<float>(where.y - offset_.y);
  } else {
    x = static_cast<float>(anchor_.x) + static_cast<float>(where.x - anchor_.x) * kFineScale - offset_.x;
    y = static_cast<float>(anchor_.y) + static_cast<float>(where.y - anchor_.y) * kFineScale - offset_.y;
  }
  bands->setBandFreq(band_, display_->frequencyAt(x));
  bands->setBandGain(band_, display_->levelAt(y));
  bands->bandEditDone(band_, 1);
  changed_ = true;
  return true;
}

void EqBandDragHandler::onRelease(bool) {
  IEqBands* bands = display_->getBandModel();
  if (!bands) return;
  if (!changed_ && bands->isBandActive(band_)) bands->setBandActive(band_, false);
  bands->bandEditDone(band_, 1);
  bands->editBand(band_, false);
  display_->selectBand(-1);
}
