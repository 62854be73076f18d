/*
 * Turns one press on a band handle into edits of the display's band model. onBegin opens the edit
 * and registers the handler with the display, onMove turns pixels into frequency and gain, and
 * either onRelease or putBack closes the edit and clears the selection. Pointer, anchor and offset
 * share one coordinate space, so handle position is pointer minus offset.
 */
#include "dsp/displays/eqbanddraghandler.h"

#include <cmath>

#include "dsp/displays/parameqcurvedisplay.h"

EqBandDragHandler::EqBandDragHandler(ParamEqCurveDisplay* display, int32_t band, const Point& offset)
    : MouseHandler(display), display_(display), offset_(offset), band_(band) {}

void EqBandDragHandler::onBegin() {
  fine_ = (currentEvent.keys & ParamEqCurveDisplay::kFineKey) != 0;
  anchor_ = currentEvent.where;
  targetX_ = static_cast<float>(anchor_.x - offset_.x);
  targetY_ = static_cast<float>(anchor_.y - offset_.y);
  IEqBands* bands = display_->getBandModel();
  if (!bands) return;
  // Read before the band can be switched on below, so that putBack can return an inactive band to
  // inactive.
  startFreq_ = bands->getBandFreq(band_);
  startGain_ = bands->getBandGain(band_);
  startActive_ = bands->isBandActive(band_);
  display_->setDragHandler(this);
  display_->selectBand(band_);
  bands->setCurrentBand(band_);
  bands->editBand(band_, true);
  if (!bands->isBandActive(band_)) {
    // Marks the press as used, otherwise onRelease would switch the band straight off again.
    changed_ = true;
    bands->setBandActive(band_, true);
    bands->setCurrentBand(band_);
    bands->bandEditDone(band_, 1);
  }
}

bool EqBandDragHandler::onMove(int32_t moveFlags) {
  if (done_) return false;
  IEqBands* bands = display_->getBandModel();
  if (moveFlags == 0 || !bands) return true;
  const Point& where = currentEvent.where;
  const bool fine = (currentEvent.keys & ParamEqCurveDisplay::kFineKey) != 0;
  // With offset 2 and anchor 100, a fine move to 140 puts the handle at 100 + 40 * 0.05 - 2 = 100.
  // Letting the key go there makes the offset 40, so a pointer at 141 gives 101, without a jump.
  if (fine != fine_) {
    // Leaving fine mode: the handle stays where it is and follows from there.
    if (!fine)
      offset_ = Point{where.x - static_cast<int32_t>(std::lround(targetX_)),
                      where.y - static_cast<int32_t>(std::lround(targetY_))};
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
  targetX_ = x;
  targetY_ = y;
  bands->setBandFreq(band_, display_->frequencyAt(x));
  bands->setBandGain(band_, display_->levelAt(y));
  bands->bandEditDone(band_, 1);
  changed_ = true;
  return true;
}

bool EqBandDragHandler::putBack() {
  IEqBands* bands = display_->getBandModel();
  if (done_ || !bands) return false;
  // Makes the later release return early, so editBand(false) isn't sent twice.
  done_ = true;
  display_->setDragHandler(nullptr);
  bands->setBandFreq(band_, startFreq_);
  bands->setBandGain(band_, startGain_);
  if (bands->isBandActive(band_) != startActive_) bands->setBandActive(band_, startActive_);
  bands->bandEditDone(band_, 1);
  bands->editBand(band_, false);
  display_->selectBand(-1);
  return true;
}

void EqBandDragHandler::onRelease(bool) {
  if (done_) return;
  display_->setDragHandler(nullptr);
  IEqBands* bands = display_->getBandModel();
  if (!bands) return;
  if (!changed_ && bands->isBandActive(band_)) bands->setBandActive(band_, false);
  bands->bandEditDone(band_, 1);
  bands->editBand(band_, false);
  display_->selectBand(-1);
}
