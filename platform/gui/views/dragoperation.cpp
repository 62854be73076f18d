/*
 * Carries one drag from run to its ending. run lends the operation to the installed driver, whose
 * calls to moveTo, releasePointer and cancel become enter, over, leave and drop calls on the
 * native views. Those three do nothing once ending_ has left kNotRun. The view under the pointer
 * is held in target_; leaveTarget gives that reference up, while releasePointer hands it on to
 * releasedOver_. Driver and detector are shared by all operations.
 */
#include "platform/gui/views/dragoperation.h"

#include <new>
#include <utility>

#include "platform/gui/iimage.h"
#include "platform/gui/views/dragevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/mouseevent.h"
#include "platform/system/files/pluginmanager.h"

namespace {

// A function-local static is built on first use, so a driver can be installed even during static
// initialization.
DragOperation::Driver& installedDriver() {
  static DragOperation::Driver driver;
  return driver;
}

DragOperation::Detector& installedDetector() {
  static DragOperation::Detector detector;
  return detector;
}

IUnknown* makeDragOperation() { return static_cast<IDragOperation*>(new (std::nothrow) DragOperation); }

}  // namespace

void DragOperation::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeDragOperation); }

void DragOperation::setDriver(Driver driver) { installedDriver() = std::move(driver); }

void DragOperation::setDetector(Detector detector) { installedDetector() = std::move(detector); }

bool DragOperation::detectDrag(INativeView* view, const MouseEvent& event) {
  if (!view || !installedDriver() || (event.keys & MouseEvent::kPrimaryButton) == 0) return false;
  const Detector& detector = installedDetector();
  return !detector || detector(view, event);
}

DragOperation::~DragOperation() {
  leaveTarget();
  for (IUnknown* item : items_) item->release();
  releaseAndClear(source_);
  releaseAndClear(icon_);
  if (releasedOver_) releasedOver_->release();
}

INativeView* DragOperation::getReleaseView() const { return releasedOver_; }

tresult DragOperation::queryInterface(const UID& iid, void** out) {
  return provideInterface<IDragOperation>(this, iid, out, IDragSession::iid, IUnknown::iid) ? kResultOk
                                                                                            : noInterface(out);
}

IUnknown* DragOperation::getItem(int32_t index) const {
  if (index < 0 || index >= countItems()) return nullptr;
  return items_[static_cast<size_t>(index)];
}

void DragOperation::setSource(INativeView* view) {
  // Retaining before releasing keeps the view alive when the same one is set again and this holds
  // its last reference.
  if (view) view->retain();
  releaseAndClear(source_);
  source_ = view;
}

void DragOperation::addItem(IUnknown* item) {
  if (!item) return;
  item->retain();
  items_.push_back(item);
}

void DragOperation::setIcon(IImage* icon) {
  if (icon) icon->retain();
  releaseAndClear(icon_);
  icon_ = icon;
}

DropResult DragOperation::run() {
  if (ending_ != kNotRun) return DropResult::kNone;  // an operation runs once
  retain();                                          // the driver may let go of its references
  // Calls a copy, so a driver that installs another one while running does not destroy itself.
  if (Driver driver = installedDriver()) driver(*this);
  if (ending_ == kNotRun) cancel();
  // dropResult_ starts as kCopy, so it counts only after a taken drop: a refused one still holding
  // kCopy answers kNone.
  const DropResult result = ending_ == kDropped ? dropResult_ : DropResult::kNone;
  release();
  return result;
}

void DragOperation::leaveTarget() {
  // target_ is cleared before the view is called, so a nested call from its handler finds no
  // target and sends no second leave.
  NativeView* target = std::exchange(target_, nullptr);
  if (!target) return;
  if (targetHasHandler_) target->dragLeave(DragEvent(DragEvent::kLeave, this, where_));
  targetHasHandler_ = false;
  target->release();
}

void DragOperation::moveTo(NativeView* view, Point where) {
  if (ending_ != kNotRun) return;
  where_ = where;
  // Going from view A to B sends A a leave, then B an enter and an over; a further move within B
  // sends just an over.
  if (view != target_) {
    leaveTarget();
    if (!view) return;
    view->retain();
    target_ = view;
    view->dragEnter(DragEvent(DragEvent::kEnter, this, where));
    // A view that refuses the drag at once keeps no handler.
    targetHasHandler_ = view->getDragHandler() != nullptr;
  }
  if (targetHasHandler_) target_->dragOver(DragEvent(DragEvent::kOver, this, where));
}

void DragOperation::releasePointer() {
  if (ending_ != kNotRun) return;
  NativeView* target = std::exchange(target_, nullptr);
  if (!target || !std::exchange(targetHasHandler_, false)) {
    ending_ = kOutside;
  } else {
    ending_ = target->drop(DragEvent(DragEvent::kDrop, this, where_)) ? kDropped : kRefused;
  }
  // Set even when the view had no handler, so getReleaseView can answer a view although the ending
  // is kOutside.
  releasedOver_ = target;  // the reference passes on
}

void DragOperation::cancel() {
  if (ending_ != kNotRun) return;
  leaveTarget();
  ending_ = kCanceled;
}
