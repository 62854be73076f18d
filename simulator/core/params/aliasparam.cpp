/*
 * Forwards parameter operations to a borrowed target and passes the target's notifications on to
 * the alias's own owner and observers. A forwarded setter does not notify by itself: the change
 * comes back from the target through paramChanged. setTarget and detach keep `target` and the
 * observer registration in step, so a non-null target is one this alias has registered with.
 */
#include "simulator/core/params/aliasparam.h"

namespace Core::Portable {

AliasParam::AliasParam(const ParamDescriptor* descriptor) : Parameter(descriptor) {}

// Without this the target would keep a pointer to a destroyed observer. If announceDestruction has
// already let go of the target, detach returns at once.
AliasParam::~AliasParam() { detach(); }

void* AliasParam::cast(TypeId type) {
  // Callers turn the void pointer back into an AliasParam*, as setTarget does, so it must be made
  // from exactly that type; the two bases can lie at different addresses.
  if (type == typeId("APar")) return static_cast<AliasParam*>(this);
  return Parameter::cast(type);
}

bool AliasParam::setTarget(Parameter* newTarget) {
  // The same target must stop here, since the steps below would add this observer and then remove
  // it again.
  if (newTarget == target) return true;
  // Refuse a chain of aliases that leads back here: resolve would never end.
  for (Parameter* p = newTarget; p != nullptr;) {
    // If A already points at B, B.setTarget(A) walks from A to B, meets itself and is refused.
    if (p == this) return false;
    auto* alias = static_cast<AliasParam*>(p->cast(typeId("APar")));
    p = alias != nullptr ? alias->target : nullptr;
  }
  // The new target is joined before the old one is left, so a refusal keeps the old link intact.
  if (newTarget != nullptr && !newTarget->addObserver(this)) return false;
  if (target != nullptr) target->removeObserver(this);
  target = newTarget;
  changed(false);
  return true;
}

void AliasParam::announceDestruction() {
  detach();
  Parameter::announceDestruction();
}

void AliasParam::detach() {
  if (target == nullptr) return;
  target->removeObserver(this);
  // Cleared before the notification, so a listener that reads the alias during it already sees the
  // state without a target.
  target = nullptr;
  changed(false);
}

void AliasParam::paramChanged(Parameter* parameter, int kind) {
  if (parameter != target) return;
  if (kind == IParamObserver::kDestroyed) {
    // The target still exists during this call, so the alias can unregister from it here.
    detach();
    return;
  }
  if (kind == IParamObserver::kRangeChanged) {
    if (notifiesOwner()) notifyOwner(IParamObserver::kRangeChanged);
    notify(IParamObserver::kRangeChanged);
    return;
  }
  // Whatever kind is left is passed on as a value change, to the owner before the observers.
  if (notifiesOwner()) notifyOwner(IParamObserver::kChanged);
  notify(IParamObserver::kChanged);
}

// Each alias asks its target in turn, so a chain is followed to its end; the check in setTarget
// keeps this recursion finite.
Parameter* AliasParam::resolve() { return target != nullptr ? target->resolve() : nullptr; }
void AliasParam::beginEdit() {
  if (target != nullptr) target->beginEdit();
}
void AliasParam::endEdit() {
  if (target != nullptr) target->endEdit();
}
bool AliasParam::isEditing() const { return target != nullptr && target->isEditing(); }
void AliasParam::performEdit() {
  if (target != nullptr) target->performEdit();
}
bool AliasParam::isEnabled() const { return target != nullptr && target->isEnabled(); }
void AliasParam::setEnabled(bool state) {
  if (target != nullptr) target->setEnabled(state);
}
int32_t AliasParam::getUserValue() const { return target != nullptr ? target->getUserValue() : 0; }
void AliasParam::setUserValue(int32_t value) {
  if (target != nullptr) target->setUserValue(value);
}
bool AliasParam::isReadOnly() const { return target != nullptr && target->isReadOnly(); }
bool AliasParam::isNumeric() const { return target != nullptr && target->isNumeric(); }
float AliasParam::getMin() const { return target != nullptr ? target->getMin() : 0.f; }
float AliasParam::getMax() const { return target != nullptr ? target->getMax() : 0.f; }
float AliasParam::getDefault() const { return target != nullptr ? target->getDefault() : 0.f; }
float AliasParam::getValue() const { return target != nullptr ? target->getValue() : 0.f; }
int AliasParam::getStepCount() const { return target != nullptr ? target->getStepCount() : 0; }
void AliasParam::setMin(float value) {
  if (target != nullptr) target->setMin(value);
}
void AliasParam::setMax(float value) {
  if (target != nullptr) target->setMax(value);
}
void AliasParam::setDefault(float value) {
  if (target != nullptr) target->setDefault(value);
}
void AliasParam::setValue(float value, bool edit) {
  if (target != nullptr) target->setValue(value, edit);
}
void AliasParam::reset(bool edit) {
  if (target != nullptr) target->reset(edit);
}
float AliasParam::getNormalized() const { return target != nullptr ? target->getNormalized() : 0.f; }
void AliasParam::setNormalized(float value, bool edit) {
  if (target != nullptr) target->setNormalized(value, edit);
}
void AliasParam::increment(int count) {
  if (target != nullptr) target->increment(count);
}
void AliasParam::decrement(int count) {
  if (target != nullptr) target->decrement(count);
}

void AliasParam::getString(char* buffer, int size) const {
  if (target != nullptr) {
    target->getString(buffer, size);
    return;
  }
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
}

void AliasParam::setString(const char* text, bool edit) {
  if (target != nullptr) target->setString(text, edit);
}

}  // namespace Core::Portable
