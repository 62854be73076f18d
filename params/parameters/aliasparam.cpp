/*
 * Passes parameter calls on to original_ while it is set and gives fixed answers while it is null.
 * Messages travel the other way: observe subscribes the alias to the original's ISubject, notify
 * receives what that subject signals, and announce hands it to the controller's observer and then
 * to the alias's own observers. original_ and originalSubject_ describe one object and change
 * together in observe, so re-pointing has to go through it.
 */
#include "params/parameters/aliasparam.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/listparam.h"
#include "params/parameters/parameter.h"
#include "platform/system/systemlibrary.h"

namespace {

/// Room for "setOriginal", the rows of the three forwarded tables and the
/// closing row; zero (an empty table) until the kernel initializer fills it.
constexpr int kMethodRows = 64;
MethodRow gAliasMethods[kMethodRows];

}  // namespace

DEFINE_CLASS(AliasParam, Object, "AliasParam", .methods = gAliasMethods,
             .classUID = UID(0x249D8E02, 0xE1D6, 0x43E0, 0x8B, 0xE5, 0xA6, 0xC7, 0xDB, 0x57, 0xE0, 0xCE));

bool AliasParam::buildMethodTable() {
  if (gAliasMethods[0].name) return true;
  int n = 0;
  auto append = [&n](const MethodRow* rows) {
    // Stops at 63 rows, so n is at most 63 and the closing null row still fits; further rows are
    // left out. A null table adds nothing.
    for (; rows && rows->name && n < kMethodRows - 1; ++rows) gAliasMethods[n++] = *rows;
  };
  const MethodRow own[] = {{"setOriginal", "param", nullptr}, {nullptr, nullptr, nullptr}};
  append(own);
  append(Parameter::kClassInfo.getMethods());
  append(ListParam::kClassInfo.getMethods());
  append(ImageProvider::kClassInfo.getMethods());
  gAliasMethods[n] = {nullptr, nullptr, nullptr};
  return true;
}

AliasParam::AliasParam(const CString& name) : name_(name) {}

AliasParam::AliasParam(const AliasParam& other)
    : Object(other), IParameter(), IAliasParam(), tag_(other.tag_), flags_(other.flags_), name_(other.name_) {
  // controller_ and original_ start null and are set here, because copying the pointers as plain
  // members would skip the subscription that observe makes.
  Parameter::lendController(controller_, other.controller_);
  observe(other.original_);
}

AliasParam::~AliasParam() {
  // announce tests this flag, so it has to be cleared before setOriginal runs.
  flags_ &= ~ParamFlags::kNotifyController;
  setOriginal(nullptr);
  ISignalHandler* handler = GetSignalHandler();
  Message destroyed(CString{Signals::kDestroyed});
  handler->signal(asSubject(), destroyed);
  handler->cancelSubject(asSubject());
  handler->cancelObserver(asObserver());
  Parameter::lendController(controller_, nullptr);
}

tresult AliasParam::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IParameter>(this, iid, out) || provideInterface<IAliasParam>(this, iid, out)) return kResultOk;
  tresult result = Object::queryInterface(iid, out);
  if (result == kResultOk || !original_) return result;
  // The answer points into the original: with a ColorParam behind the alias, IColorParam is the
  // colour parameter's own interface, and calls through it bypass the alias.
  return original_->queryInterface(iid, out);
}

// --- the original ------------------------------------------------------------

bool AliasParam::leadsHere(IParameter* p) const {
  // Each link was checked when it was made, so the chain ends; the bound only
  // guards against parameters that are not ours.
  for (int steps = 0; p && steps < 10000; ++steps) {
    // Example: A stands for B and B for C, and C is asked to stand for A. p goes from A to B to C,
    // which is this object, so the answer is true. A chain ending in an ordinary parameter or in
    // null gives false.
    if (p == static_cast<const IParameter*>(this)) return true;
    AliasParam* alias = unknownCast<AliasParam>(p);
    if (!alias) return false;
    p = alias->original_;
  }
  // p is still set only when the step bound ran out; such a chain counts as a cycle and is
  // refused.
  return p != nullptr;
}

void AliasParam::observe(IParameter* p) {
  // Has to come before originalSubject_ is overwritten, or the alias would stay registered with a
  // subject it can no longer reach.
  if (originalSubject_) originalSubject_->removeObserver(asObserver());
  original_ = p;
  // Observed, not kept: the alias hears "destroyed".
  originalSubject_ = queryReference<ISubject>(p).get();
  if (originalSubject_) originalSubject_->addObserver(asObserver());
}

void AliasParam::setOriginal(IParameter* original) {
  // The second test also covers null on an alias without an original, so destroying such an alias
  // announces no "changed".
  if (original == static_cast<IParameter*>(this) || original == original_) return;
  if (leadsHere(original)) return;  // a cycle would forward forever
  observe(original);
  // Sent after observe, so a listener that reads the alias during the call already gets the new
  // original's values.
  Message changed(CString{Signals::kChanged}, Variant(kOriginalChanged));
  announce(changed);
}

void AliasParam::announce(IMessage& message) {
  if ((flags_ & ParamFlags::kNotifyController) && controller_) {
    // The subject passed is the alias, so the controller sees the alias as the sender even when
    // the message began at the original. A controller that does not answer IObserver is skipped;
    // the observers below still hear the message.
    if (auto observer = queryReference<IObserver>(controller_)) observer->notify(asSubject(), message);
  }
  Object::signal(message);
}

void AliasParam::notify(ISubject* subject, IMessage& message) {
  if (!subject || subject != originalSubject_) return;
  if (message.getID() == Signals::kDestroyed) {
    // The original is going: forget it before anything can call it.
    ObjectReference<AliasParam> self(this);
    // Listeners hear "changed" first, then "originalDestroyed". The incoming "destroyed" is not
    // passed on, since under the alias's name it would say that the alias itself is going. The
    // second message uses Object::signal directly and so does not reach the controller through
    // announce.
    setOriginal(nullptr);
    Message gone(CString("originalDestroyed"));
    Object::signal(gone);
    return;
  }
  ObjectReference<AliasParam> self(this);  // an observer may drop the last reference to this alias
  announce(message);
}

// --- IParameter: own parts -----------------------------------------------------

bool AliasParam::hasFlag(uint32_t mask) const {
  // Compares the whole mask, not single bits: kStorable and kPublic combined match none of the
  // three and go to the original.
  if (mask == ParamFlags::kStorable || mask == ParamFlags::kPublic || mask == ParamFlags::kNotifyController)
    return (flags_ & mask) != 0;
  if (original_) return original_->hasFlag(mask);
  return mask == ParamFlags::kDisplay;
}

void AliasParam::setFlag(uint32_t mask, bool on) {
  if (mask == ParamFlags::kStorable || mask == ParamFlags::kPublic || mask == ParamFlags::kNotifyController) {
    flags_ = on ? (flags_ | mask) : (flags_ & ~mask);
    return;
  }
  // Without an original the request is dropped, not stored for a later one.
  if (original_) original_->setFlag(mask, on);
}

void AliasParam::setController(IParameterController* controller, int32_t tag) {
  // Lent, and cleared when the controller is destroyed first.
  Parameter::lendController(controller_, controller);
  tag_ = tag;
}

// --- IParameter: forwarded -------------------------------------------------------

int32_t AliasParam::getType() const { return original_ ? original_->getType() : ParamType::kToggle; }
bool AliasParam::isEnabled() const { return original_ && original_->isEnabled(); }
void AliasParam::enable(bool on) {
  if (original_) original_->enable(on);
}
int32_t AliasParam::getState() const { return original_ ? original_->getState() : 0; }
void AliasParam::setState(int32_t state) {
  if (original_) original_->setState(state);
}
void AliasParam::performUpdate() {
  if (original_) original_->performUpdate();
}
void AliasParam::beginEdit() {
  if (original_) original_->beginEdit();
}
void AliasParam::endEdit() {
  if (original_) original_->endEdit();
}
// Follows the chain: if A stands for B and B for P, A returns whatever P answers, while
// getDirectOriginal on A stops at B.
IParameter* AliasParam::getOriginal() { return original_ ? original_->getOriginal() : nullptr; }
int32_t AliasParam::resolve() { return original_ ? original_->resolve() : 0; }

Variant& AliasParam::getValue(Variant& out) const {
  if (original_) return original_->getValue(out);
  out = int64_t{0};
  return out;
}
void AliasParam::setValue(const Variant& value, bool update) {
  if (original_) original_->setValue(value, update);
}
void AliasParam::getMin(Variant& out) const {
  if (original_)
    original_->getMin(out);
  else
    out = int64_t{0};
}
// With the fallback minimum 0, the maximum -1 makes an integer range of -1 - 0 + 1 = 0 values, so
// it is empty.
void AliasParam::getMax(Variant& out) const {
  if (original_)
    original_->getMax(out);
  else
    out = int64_t{-1};
}
void AliasParam::setMin(const Variant& value) {
  if (original_) original_->setMin(value);
}
void AliasParam::setMax(const Variant& value) {
  if (original_) original_->setMax(value);
}
void AliasParam::getDefault(Variant& out) const {
  if (original_)
    original_->getDefault(out);
  else
    out = int64_t{0};
}
void AliasParam::setDefault(const Variant& value) {
  if (original_) original_->setDefault(value);
}
Variant& AliasParam::constrain(Variant& out, const Variant& value) const {
  if (original_) return original_->constrain(out, value);
  out = int64_t{0};
  return out;
}
bool AliasParam::canIncrement() const { return original_ && original_->canIncrement(); }
int32_t AliasParam::getStepCount() const { return original_ ? original_->getStepCount() : 1; }
bool AliasParam::setStepCount(int32_t count) { return original_ && original_->setStepCount(count); }
void AliasParam::increment() {
  if (original_) original_->increment();
}
void AliasParam::decrement() {
  if (original_) original_->decrement();
}
void AliasParam::assign(IParameter* other, bool update) {
  if (original_) original_->assign(other, update);
}
float AliasParam::getNormalized() const { return original_ ? original_->getNormalized() : 0.f; }
void AliasParam::setNormalized(float x, bool update) {
  if (original_) original_->setNormalized(x, update);
}
float AliasParam::toNormalized(const Variant& value) const { return original_ ? original_->toNormalized(value) : 0.f; }
Variant& AliasParam::fromNormalized(Variant& out, float x) const {
  if (!original_) {
    out.clear();
    return out;
  }
  // The original writes into a local, and out is assigned from the Variant the call returns, so
  // out changes only once the original has finished.
  Variant answer;
  out = original_->fromNormalized(answer, x);
  return out;
}
const IParamCurve* AliasParam::getCurve() const { return original_ ? original_->getCurve() : nullptr; }
void AliasParam::setCurve(IParamCurve* curve) {
  if (original_) original_->setCurve(curve);
}
const IFormatter* AliasParam::getFormatter() const { return original_ ? original_->getFormatter() : nullptr; }
void AliasParam::setFormatter(IFormatter* formatter) {
  if (original_) original_->setFormatter(formatter);
}
void AliasParam::valueToString(String& out, const Variant& value) const {
  if (original_)
    original_->valueToString(out, value);
  else
    out = String();
}
void AliasParam::toString(String& out) const {
  if (original_)
    original_->toString(out);
  else
    out = String();
}
void AliasParam::fromString(const String& text, bool update) {
  if (original_) original_->fromString(text, update);
}

// --- scripting ----------------------------------------------------------------------

bool AliasParam::getProperty(Variant& value, const CString& name) {
  // Names are looked up on the original alone; the alias's own Object properties are not tried.
  // Without an original, or with one that does not answer IObject, the result is false.
  auto object = queryReference<IObject>(original_);
  return object && object->getProperty(value, name);
}

bool AliasParam::setProperty(const CString& name, const Variant& value) {
  auto object = queryReference<IObject>(original_);
  return object && object->setProperty(name, value);
}

bool AliasParam::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() == "setOriginal") {
    // Caught before forwarding, so in a chain it re-points this alias and not the next one. An
    // argument that does not answer IParameter arrives as null and detaches the alias. The result
    // is true even when setOriginal ignores the request.
    setOriginal(queryReference<IParameter>(message.getArg(0).asObject()).get());
    return true;
  }
  auto object = queryReference<IObject>(original_);
  return object && object->invokeMethod(result, message);
}
