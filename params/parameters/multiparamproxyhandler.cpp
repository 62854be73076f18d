/*
 * Couples a master parameter and its targets in both directions. A master change arrives in
 * paramChanged, because the handler is its controller, and is distributed to the targets at once.
 * A target change arrives in notify and only posts a message, whose later delivery runs sync to
 * combine the values. Since sync sets the master without update, the result is not distributed
 * back to the targets.
 */
#include "params/parameters/multiparamproxyhandler.h"

#include <new>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/parameter.h"
#include "platform/system/systemlibrary.h"

namespace {
constexpr const char* kSync = "syncProxyParameter";
}

DEFINE_CLASS(MultiParamProxyHandler, Object, "MultiParamProxyHandler");

MultiParamProxyHandler::MultiParamProxyHandler(const MultiParamProxyHandler& other)
    : Object(other), IParameterController(other), master_(other.master_), targets_(other.targets_), mode_(other.mode_) {
  // The slot has to be registered under its own address: a plain pointer copy would not be cleared
  // when the outer controller is destroyed.
  Parameter::lendController(outerController_, other.outerController_);
  for (int32_t i = 0; i < targets_.count(); ++i) addObserverOf(targets_.at(i), asObserver());
}

MultiParamProxyHandler::~MultiParamProxyHandler() {
  // Observation ends while the references still keep the targets alive. The cancels below then
  // drop posted syncs that would otherwise reach a destroyed handler.
  for (int32_t i = 0; i < targets_.count(); ++i) removeObserverOf(targets_.at(i), asObserver());
  targets_.removeAll();
  ISignalHandler* handler = GetSignalHandler();
  handler->cancelSubject(asSubject());
  handler->cancelObserver(asObserver());
  // Another controller may have taken over the master since, and its link must stay.
  if (master_ && master_->getController() == static_cast<IParameterController*>(this))
    master_->setController(nullptr, master_->getTag());
  master_.reset();
  Parameter::lendController(outerController_, nullptr);
}

void MultiParamProxyHandler::setOuterController(IParameterController* controller) {
  // Lent, and cleared when the controller is destroyed first.
  Parameter::lendController(outerController_, controller);
}

tresult MultiParamProxyHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<IParameterController>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void MultiParamProxyHandler::setMaster(IParameter* master) {
  if (master == master_.get()) return;
  // Keeps the old master alive until it has been detached below.
  ObjectReference<IParameter> old = std::move(master_);
  master_.assign(master);
  if (master_) master_->setController(this, master_->getTag());
  if (old && old->getController() == static_cast<IParameterController*>(this))
    old->setController(nullptr, old->getTag());
}

bool MultiParamProxyHandler::addTarget(IParameter* target) {
  if (!targets_.add(target)) return false;
  addObserverOf(target, asObserver());
  postSync();
  return true;
}

void MultiParamProxyHandler::postSync() {
  auto message = adoptReference(new (std::nothrow) Message(CString(kSync)));
  if (message) GetSignalHandler()->post(asObserver(), message.get(), 0);
}

void MultiParamProxyHandler::sync() {
  if (!master_) return;
  // In kAnyAboveMinimum the last line of this method overrides this.
  master_->enable(targets_.count() > 0);
  if (targets_.isEmpty()) {
    Variant min;
    master_->getMin(min);
    master_->setValue(min, false);
    return;
  }
  Variant combined;
  // For targets at 0 and 5, both with minimum 0, the second makes combined 1 and ends the search.
  // If none is above its minimum, combined stays empty and the master is disabled at the end.
  if (mode_ == kAnyAboveMinimum) {
    for (int32_t i = 0; i < targets_.count(); ++i) {
      Variant value, min;
      targets_.at(i)->getValue(value);
      targets_.at(i)->getMin(min);
      if (value > min) {
        combined = int64_t{1};
        break;
      }
    }
  } else {
    targets_.at(0)->getValue(combined);
    for (int32_t i = 1; i < targets_.count(); ++i) {
      Variant value;
      targets_.at(i)->getValue(value);
      // Values 7, 3 and 5 combine to 3 in kMinimum. Any mode other than kMinimum that gets here
      // takes the largest, 7.
      if (mode_ == kMinimum ? value < combined : value > combined) combined = value;
    }
  }
  master_->setValue(combined, false);
  if (mode_ == kAnyAboveMinimum) master_->enable(combined.isNumeric() && combined.asDouble() != 0.0);
}

void MultiParamProxyHandler::distribute() {
  if (!master_) return;
  Variant v;
  master_->getValue(v);
  for (int32_t i = 0; i < targets_.count(); ++i) {
    IParameter* target = targets_.at(i);
    if (!target->isEnabled()) continue;
    // Replaces the master's value by this target's own minimum, read anew for each target.
    if (mode_ == kAnyAboveMinimum) target->getMin(v);
    Variant current;
    target->getValue(current);
    // Targets already at the value are left alone, except those flagged kSignalAlways, whose
    // controllers are called even without a change.
    if (current != v)
      target->setValue(v, true);
    else if (target->hasFlag(ParamFlags::kSignalAlways))
      target->performUpdate();
  }
}

bool MultiParamProxyHandler::paramChanged(IParameter* parameter) {
  if (!parameter || parameter != master_.get()) return false;
  // The outer controller hears of the change before any target moves.
  if (outerController_) outerController_->paramChanged(parameter);
  distribute();
  return true;
}

void MultiParamProxyHandler::paramEdit(IParameter* parameter, bool begin) {
  if (outerController_) outerController_->paramEdit(parameter, begin);
}

void MultiParamProxyHandler::notify(ISubject* subject, IMessage& message) {
  if (messageHasId(message, kSync)) {
    sync();
    return;
  }
  if (messageHasId(message, Signals::kChanged)) {
    // Changes of subjects that are not parameters do not call for a sync.
    if (!queryReference<IParameter>(subject)) return;
    postSync();
  }
}
