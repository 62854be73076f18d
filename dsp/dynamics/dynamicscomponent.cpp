/*
 * Connects the parameters of a dynamics block to the curve displays that show and edit it. Class
 * data supplies a parameter name per key, bindParameters resolves the names to pointers, and the
 * getters, setters and edit calls work through those pointers. In the other direction, notify
 * marks the curve as changed while a view is counted and asks for an idle pass, in which onIdle
 * sends a single signal for all changes gathered so far.
 */
#include "dsp/dynamics/dynamicscomponent.h"

#include <cmath>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "dsp/curves/classdatareader.h"
#include "dsp/curves/paramvalue.h"
#include "dsp/dynamics/dynamicstype.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS(DynamicsComponent, RemoteComponent, "DynamicsComponent");

namespace {

// Shared by all components; while it is null, createView makes no view.
CurveViewMaker gViewMaker = nullptr;

// The order must match the Binding enum, since one index serves kKeys, names_ and bound_.
const char* const kKeys[DynamicsComponent::kBindingCount] = {
    "baseRatio",        "lowRatio", "highRatio", "rootThreshold", "lowMidThreshold",
    "midHighThreshold", "gain",     "knee",      "active"};

const struct {
  const char* name;
  int32_t variant;
} kViews[] = {{kCurveDisplayView, 0}, {"CurveMicroDisplay", 2}, {"CurveSelectDisplay", 10}};

// p may be null here, from an unbound key or an index outside the triple, so the writable test has
// to come before p is used.
void edit(IParameter* p, bool begin) {
  if (!ParamValue::isWritable(p)) return;
  if (begin)
    p->beginEdit();
  else
    p->endEdit();
}

void set(IParameter* p, float value) {
  if (ParamValue::isWritable(p) && std::isfinite(value)) p->setValue(Variant(static_cast<double>(value)), true);
}

}  // namespace

DynamicsComponent::DynamicsComponent(const DynamicsComponent& other)
    : RemoteComponent(other), IDynamicsCurve(), IViewCounter(), type_(other.type_) {
  // Only the names are copied: the other component's pointers lead into its own parameter
  // container. The lookup below finds the copy's parameters, which the base constructor has to set
  // up first.
  for (int32_t i = 0; i < kBindingCount; ++i) names_[i] = other.names_[i];
  bindParameters();
}

tresult DynamicsComponent::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IDynamicsCurve>(this, iid, out) || provideInterface<IViewCounter>(this, iid, out))
    return kResultOk;
  return RemoteComponent::queryInterface(iid, out);
}

void DynamicsComponent::setViewMaker(CurveViewMaker maker) { gViewMaker = maker; }

IParameter* DynamicsComponent::getBound(Binding binding) const {
  return binding >= 0 && binding < kBindingCount ? bound_[binding] : nullptr;
}

void DynamicsComponent::bindParameters() {
  for (int32_t i = 0; i < kBindingCount; ++i) bound_[i] = names_[i].isEmpty() ? nullptr : getParams().lookup(names_[i]);
}

void DynamicsComponent::setClassData(const Attributes& data) {
  String text;
  ClassDataReader::readText(data, "dynamicsType", text);
  type_ = DynamicsType::fromName(text);
  Attributes* params = data.getAttributes(CString("params"));
  // The type has been taken over by now; without "params" the earlier names and bindings stay in
  // force.
  if (!params) return;
  for (int32_t i = 0; i < kBindingCount; ++i) {
    ClassDataReader::readText(*params, kKeys[i], text);
    names_[i] = CString(text, TextEncoding::UTF8);
  }
  bindParameters();
}

void DynamicsComponent::onIdle() {
  if (!curveChanged_) return;
  // Cleared before signalling, so a change that a receiver causes during the signal is kept for
  // another pass instead of being wiped out.
  curveChanged_ = false;
  Message changed(CString("dynamicsChanged"));
  signal(changed);
}

IParameter* DynamicsComponent::tripleAt(Binding first, int32_t index) const {
  // Relies on each triple being consecutive in Binding: kRootThreshold + 2 is kMidHighThreshold.
  // Index 3 would already reach into the next group, hence the range check.
  return index >= 0 && index < 3 ? bound_[first + index] : nullptr;
}

void DynamicsComponent::editRatio(bool begin, int32_t index) { edit(tripleAt(kBaseRatio, index), begin); }
void DynamicsComponent::editThreshold(bool begin, int32_t index) { edit(tripleAt(kRootThreshold, index), begin); }
void DynamicsComponent::editKnee(bool begin) { edit(bound_[kKnee], begin); }
void DynamicsComponent::setRatio(float value, int32_t index) { set(tripleAt(kBaseRatio, index), value); }
void DynamicsComponent::setThreshold(float value, int32_t index) { set(tripleAt(kRootThreshold, index), value); }
void DynamicsComponent::setKnee(float value) { set(bound_[kKnee], value); }

float DynamicsComponent::getRatio(int32_t index) const {
  return ParamValue::readFloat(tripleAt(kBaseRatio, index), 1.0f);
}

float DynamicsComponent::getThreshold(int32_t index) const {
  return ParamValue::readFloat(tripleAt(kRootThreshold, index), -144.0f);
}

float DynamicsComponent::getKnee() const { return ParamValue::readFloat(bound_[kKnee], 0.0f); }

// An unbound "active" counts as on, so a block without such a parameter is not shown as switched
// off.
bool DynamicsComponent::isActive() const { return !bound_[kActive] || ParamValue::isOn(bound_[kActive]); }

void DynamicsComponent::getThresholdRange(float& min, float& max) const {
  IParameter* p = bound_[kMidHighThreshold];
  if (!p) return;
  Variant v;
  p->getMin(v);
  min = v.asFloat();
  p->getMax(v);
  max = v.asFloat();
}

void DynamicsComponent::addView(IUnknown*) { ++viewCount_; }

void DynamicsComponent::removeView(IUnknown*) {
  // Stops at 0, so a surplus call cannot make the count negative and cause notify to ignore the
  // next view added.
  if (viewCount_ > 0) --viewCount_;
}

void DynamicsComponent::notify(ISubject* subject, IMessage& message) {
  if (viewCount_ <= 0 || !messageHasId(message, Signals::kChanged)) return;
  // The query hands back a retained reference; adopt takes it over without retaining again, and it
  // is released on return.
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  if (!changed) return;
  // Runs through all bindings, as two keys may name the same parameter; setting the flag twice
  // does no harm.
  for (IParameter* p : bound_)
    if (p == changed.get()) curveChanged_ = true;
  // One signal for every change until the next idle pass.
  if (curveChanged_) requestIdle();
}

tresult DynamicsComponent::initialize(IUnknown* context) {
  getParams().enableControllerNotification();
  return RemoteComponent::initialize(context);
}

IUnknown* DynamicsComponent::createView(const CString& name, const Variant&, const Rect& bounds) {
  for (const auto& view : kViews)
    if (name == view.name)
      return gViewMaker ? gViewMaker(static_cast<IDynamicsCurve*>(this), bounds, 16, view.variant) : nullptr;
  return nullptr;
}
