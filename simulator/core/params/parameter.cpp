#include "simulator/core/params/parameter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/formatters/formatter.h"
#include "base/formatters/formatterregistrylist.h"

namespace Core::Portable {

namespace {

constexpr int kObserverGrowthStep = 5;
// Up to this many observers are copied into a fixed array before a
// notification; more go into a growable copy.
constexpr int kFixedObserverCopy = 64;

}  // namespace

Parameter::Parameter(const ParamDescriptor* descriptor)
    : nameHash(hashName(descriptor->name)), row(descriptor), observers(kObserverGrowthStep) {
  if (row->unitName != nullptr && row->unitName[0] != '\0')
    formatter = Core::FormatterRegistryList::instance().findFormatter(row->unitName);
}

Parameter::~Parameter() {
  announceDestruction();
  if ((stateFlags & kPrivateRow) != 0) delete row;
}

void* Parameter::cast(TypeId type) {
  if (type == typeId("Para")) return static_cast<Parameter*>(this);
  return TypedObject::cast(type);
}

Parameter* Parameter::resolve() { return this; }

void Parameter::beginEdit() {
  stateFlags |= kEditing;
  notifyOwner(IParamObserver::kBeginEdit);
}

void Parameter::endEdit() {
  stateFlags &= ~uint32_t(kEditing);
  notifyOwner(IParamObserver::kEndEdit);
}

bool Parameter::isEditing() const { return (stateFlags & kEditing) != 0; }

void Parameter::performEdit() { notifyOwner(IParamObserver::kPerformEdit); }

bool Parameter::isEnabled() const { return (stateFlags & kDisabled) == 0; }

void Parameter::setEnabled(bool state) {
  if (state == isEnabled()) return;
  if (state)
    stateFlags &= ~uint32_t(kDisabled);
  else
    stateFlags |= kDisabled;
  changed(false);
}

int32_t Parameter::getUserValue() const { return userValue; }

void Parameter::setUserValue(int32_t value) {
  if (value == userValue) return;
  userValue = value;
  changed(false);
}

bool Parameter::isReadOnly() const { return (row->flags & ParamDescriptor::kReadOnly) != 0; }

bool Parameter::isNumeric() const { return false; }

bool Parameter::acceptsWrite(WriteOrigin origin) {
  Parameter* target = resolve();
  if (origin == kDeviceWrite) return target != nullptr;
  if (target == nullptr || isPrivate() || target->isPrivate()) return false;
  if (!target->isEnabled() || !isEnabled()) return false;
  // Read-only rows are the device's own. The exemption: a row that is
  // read-only and persistent is a stored setting only the application
  // writes, the graphic EQ's band gains ("gain1" to "gain31"), which the
  // application's graphic EQ sets and the device keeps.
  return !target->isReadOnly() || target->isPersistent();
}

void Parameter::setNotifyOwner(bool state) {
  if (state)
    stateFlags |= kNotifyOwner;
  else
    stateFlags &= ~uint32_t(kNotifyOwner);
}

bool Parameter::addObserver(IParamObserver* observer) {
  if (observer == nullptr || observers.contains(observer)) return false;
  return observers.add(observer);
}

bool Parameter::removeObserver(IParamObserver* observer) { return observers.remove(observer); }

int Parameter::countObservers() const { return observers.count(); }

void Parameter::notify(int kind) {
  int n = observers.count();
  if (n == 0) return;
  if (n == 1) {
    observers[0]->paramChanged(this, kind);
    return;
  }
  // Observers may leave the list while they are called: call a copy.
  if (n <= kFixedObserverCopy) {
    IParamObserver* copy[kFixedObserverCopy];
    for (int i = 0; i < n; i++) copy[i] = observers[i];
    for (int i = 0; i < n; i++) copy[i]->paramChanged(this, kind);
    return;
  }
  Core::Vector<IParamObserver*> copy(observers);
  if (copy.count() != n) return;  // memory is short: better to skip one notification than to call freed observers
  for (int i = 0; i < n; i++) copy[i]->paramChanged(this, kind);
}

void Parameter::announceDestruction() {
  if ((stateFlags & kDestroyAnnounced) != 0) return;
  stateFlags |= kDestroyAnnounced;
  notify(IParamObserver::kDestroyed);
}

int32_t Parameter::hashName(const char* name) {
  if (name == nullptr) return 0;
  uint32_t hash = 5381;
  for (const char* c = name; *c != '\0'; ++c) hash = hash * 33u + uint32_t(int32_t(static_cast<signed char>(*c)));
  return int32_t(hash);
}

void Parameter::notifyOwner(int kind) {
  if (owner != nullptr) owner->paramChanged(this, kind);
}

void Parameter::changed(bool edit) {
  if (edit) performEdit();
  if ((stateFlags & kNotifyOwner) != 0) notifyOwner(IParamObserver::kChanged);
  notify(IParamObserver::kChanged);
}

bool Parameter::makeRowPrivate() {
  if ((stateFlags & kPrivateRow) != 0) return true;
  ParamDescriptor* copy = new (std::nothrow) ParamDescriptor(*row);
  if (copy == nullptr) return false;
  row = copy;
  stateFlags |= kPrivateRow;
  return true;
}

}  // namespace Core::Portable
