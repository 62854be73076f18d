/*
 * Implements the common parameter behaviour, with the value itself reduced to an on/off flag that
 * richer types replace by overriding. Text, normalized positions, steps and script calls all come
 * down to setValue, which constrains the input and hands the write to applyValue. Name, curve and
 * formatter sit in a shape that is changed through reshape, while tag, flags and state belong to
 * the parameter itself. Controllers are lent: an index records every pointer to one, so that its
 * destruction can clear them all. Changes are told to the controller's observer first, if the
 * parameter is flagged for it, and then to ordinary observers.
 */
#include "params/parameters/parameter.h"

#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/formatters/iformatter.h"
#include "core/object/classregistry.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/curves/iparamcurve.h"
#include "params/curves/paramcurveregistry.h"
#include "params/paramsmath.h"
#include "platform/system/systemlibrary.h"

namespace {

// The names are matched one by one in invokeMethod, so both places have to agree. The row of nulls
// ends the table.
const MethodRow kParameterMethods[] = {
    {"setValue", "value, update", nullptr},
    {"fromString", "text, update", nullptr},
    {"setNormalized", "value, update", nullptr},
    {"getNormalized", nullptr, "float"},
    {"setFormatter", "formatter", nullptr},
    {"setCurve", "name", nullptr},
    {"isType", "className", "bool"},
    {nullptr, nullptr, nullptr},
};

/// Which controller slots (the controller fields of parameters, aliases and
/// proxy handlers) name which controller, so that a dying controller can clear
/// them. A slot is listed once, under its controller only. The slots of one
/// controller are a plain list, not a hashed set: a set cost some fifty bytes
/// per parameter, a list eight. Never destroyed: controllers may die during
/// exit, after function-local statics are gone.
using ControllerIndex = std::unordered_map<IParameterController*, std::vector<IParameterController**>>;
ControllerIndex& controllerIndex() {
  static ControllerIndex* index = new ControllerIndex;
  return *index;
}

void indexRemove(IParameterController* controller, IParameterController** slot) {
  if (!controller) return;
  ControllerIndex& index = controllerIndex();
  auto it = index.find(controller);
  if (it == index.end()) return;
  std::vector<IParameterController**>& slots = it->second;
  // Parameters usually go in the order they came or the reverse one: the
  // search runs from both ends, so either finds its slot at once.
  for (size_t front = 0, back = slots.size(); front < back; ++front) {
    // With five slots the order tried is 0, 4, 1, 3, 2. The two ends close in on each other, so a
    // slot in the middle is found too.
    if (slots[front] == slot) {
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(front));
      break;
    }
    // back is one past the last slot not yet tried, so it is lowered before the look.
    if (slots[--back] == slot) {
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(back));
      break;
    }
  }
  // A controller without slots leaves the index, which therefore does not collect addresses of
  // controllers nobody refers to.
  if (slots.empty()) index.erase(it);
}

/// Adds the entry; false when memory is short.
bool indexAdd(IParameterController* controller, IParameterController** slot) {
  try {
    // The first slot of a controller creates its list here. The capacities asked for then run 2,
    // 4, 7, 10, 14: the added 2 makes small lists grow although a quarter of their size rounds
    // down to 0.
    std::vector<IParameterController**>& slots = controllerIndex()[controller];
    // A controller's slots are added once, as its parameters come, and stay:
    // growth by a quarter leaves less room unused than doubling, for every
    // component of every tree.
    if (slots.size() == slots.capacity()) slots.reserve(slots.size() + slots.size() / 4 + 2);
    slots.push_back(slot);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

// Placed in the interface's destructor so that it runs for every kind of controller. The derived
// parts are gone by then, so the pointer serves only as a key.
IParameterController::~IParameterController() { Parameter::forgetController(this); }

DEFINE_CLASS(Parameter, Object, "Parameter", .methods = kParameterMethods,
             .classUID = UID(0xB7856683, 0x5F77, 0x4C4C, 0xA1, 0x0D, 0x43, 0x50, 0xE2, 0x51, 0xBE, 0x66));

// The zeros are never read as a range by this class: its getMin, getMax and getDefault answer from
// constants and a flag.
Parameter::Parameter(const CString& name) : Parameter(shapeFields(name, 0, 0, 0, 0)) {}

Parameter::Parameter(const ParamShape::Fields& fields) : shape_(ParamShape::of(fields)) {}

ParamShape::Fields Parameter::shapeFields(const CString& name, double min, double max, double def, int32_t steps) {
  ParamShape::Fields fields;
  fields.name = name;
  fields.min = min;
  fields.max = max;
  fields.def = def;
  fields.steps = steps;
  return fields;
}

// The controller is left out on purpose of the lending rule: a slot may name one only after
// lendController has listed it. The tag does come along.
Parameter::Parameter(const Parameter& other)
    : Object(other), IParameter(), shape_(other.shape_), tag_(other.tag_), flags_(other.flags_), state_(other.state_) {}

Parameter::~Parameter() {
  // Takes this object's slot out of the index, which would otherwise write to freed memory when
  // the controller dies.
  lendController(controller_, nullptr);
  ISignalHandler* handler = GetSignalHandler();
  Message destroyed(CString{Signals::kDestroyed});
  // Sent before the cancels, while observers are still registered. Subclass parts are already
  // destroyed here, so an observer reaches only the base behaviour.
  handler->signal(asSubject(), destroyed);
  handler->cancelSubject(asSubject());
  handler->cancelObserver(asObserver());
}

void Parameter::forgetController(IParameterController* controller) {
  if (!controller) return;
  ControllerIndex& index = controllerIndex();
  auto it = index.find(controller);
  if (it == index.end()) return;
  // Every listed slot must still exist, which is why owners of a slot lend it null before they go.
  for (IParameterController** slot : it->second) *slot = nullptr;
  index.erase(it);
}

// The slot's address is its identity in the index, so it must not move while it names a
// controller. It is taken from the old controller's list before it joins the new one, so that only
// one controller ever clears it.
void Parameter::lendController(IParameterController*& slot, IParameterController* controller) {
  if (controller == slot) return;
  indexRemove(slot, &slot);
  // Without an index entry the controller could not clear the slot when it
  // dies: then the slot does without one.
  slot = controller && indexAdd(controller, &slot) ? controller : nullptr;
}

tresult Parameter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IParameter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

// --- plain members -----------------------------------------------------------

void Parameter::setName(const CString& name) {
  reshape([&](ParamShape::Fields& f) { f.name = name; });
}

// The flag stores the opposite, disabled, hence the negation.
void Parameter::enable(bool on) {
  if (on == isEnabled()) return;
  changeFlags(ParamFlags::kDisabled, !on);
  signalChanged();
}

void Parameter::setFlag(uint32_t mask, bool on) {
  if (on == hasFlag(mask)) return;
  changeFlags(mask, on);
  // Other flags change silently.
  if (mask & ParamFlags::kSignalledFlags) signalChanged();
}

void Parameter::setState(int32_t state) {
  if (state == state_) return;
  state_ = state;
  signalChanged();
}

void Parameter::setController(IParameterController* controller, int32_t tag) {
  // Null detaches the controller, but the tag is stored in either case.
  lendController(controller_, controller);
  tag_ = tag;
}

void Parameter::callController() {
  if (controller_) controller_->paramChanged(this);
}

void Parameter::performUpdate() { callController(); }

void Parameter::beginEdit() {
  // Set before anyone is told, so the controller and the observers already see the parameter as
  // being edited. It is a flag, not a count: the first endEdit ends nested edits as well.
  changeFlags(ParamFlags::kEditing, true);
  if (controller_) controller_->paramEdit(this, true);
  Message m(CString("beginEdit"));
  GetSignalHandler()->signal(asSubject(), m);
}

void Parameter::endEdit() {
  changeFlags(ParamFlags::kEditing, false);
  if (controller_) controller_->paramEdit(this, false);
  Message m(CString("endEdit"));
  GetSignalHandler()->signal(asSubject(), m);
}

int32_t Parameter::resolve() {
  // Goes by the original parameter, so the question reaches the controller of that one. The
  // controller may resolve by itself or offer an object named "Resolver"; with neither, the answer
  // is 0.
  IParameter* original = getOriginal();
  IParameterController* controller = original ? original->getController() : nullptr;
  if (!controller) return 0;
  if (auto resolver = queryReference<IParamResolver>(controller)) return resolver->resolveParameter(original);
  auto provider = queryReference<INamedObjectProvider>(controller);
  if (!provider) return 0;
  auto resolver = queryReference<IParamResolver>(provider->getNamedObject(CString("Resolver")));
  return resolver ? resolver->resolveParameter(original) : 0;
}

// --- values -----------------------------------------------------------------

bool Parameter::isNonFinite(const Variant& value) { return value.isFloat() && !std::isfinite(value.asDouble()); }

// Values that are no numbers count as 0, so callers get an index or state in any case.
int32_t Parameter::toInt32(const Variant& value) {
  if (value.isInt()) return value.asInt();
  if (value.isFloat()) return ParamsMath::truncateToInt32(value.asDouble());
  return 0;
}

Variant& Parameter::getValue(Variant& out) const {
  out = static_cast<int64_t>(hasFlag(ParamFlags::kToggleValue) ? 1 : 0);
  return out;
}

void Parameter::setValue(const Variant& value, bool update) {
  // Infinity and NaN leave everything as it was, even the cleared mark removed below.
  if (isNonFinite(value)) return;
  changeFlags(ParamFlags::kValueCleared, false);
  Variant constrained;
  constrain(constrained, value);
  bool on = static_cast<uint32_t>(constrained.asInt64()) != 0;
  // applyValue learns whether the state differs and gets the write as a function, so the storing
  // stays in its hands.
  applyValue(on != hasFlag(ParamFlags::kToggleValue), update, [&] { changeFlags(ParamFlags::kToggleValue, on); });
}

void Parameter::getMin(Variant& out) const { out = int64_t{0}; }
void Parameter::getMax(Variant& out) const { out = int64_t{1}; }
// The range of a toggle is fixed at 0..1, so both setters ignore their argument.
void Parameter::setMin(const Variant&) {}
void Parameter::setMax(const Variant&) {}

void Parameter::getDefault(Variant& out) const {
  out = static_cast<int64_t>(hasFlag(ParamFlags::kToggleDefault) ? 1 : 0);
}

void Parameter::setDefault(const Variant& value) {
  if (isNonFinite(value)) return;
  // Only the whole part counts: 0.5 gives off, while any nonzero whole part gives on. Values that
  // are no numbers give off.
  bool on = value.isInt() ? value.asInt64() != 0 : (value.isFloat() ? std::trunc(value.asDouble()) != 0 : false);
  changeFlags(ParamFlags::kToggleDefault, on);
}

Variant& Parameter::constrain(Variant& out, const Variant& value) const {
  int32_t v = toInt32(value);
  // Fractions are cut before the comparison: 0.9 becomes 0, 7 becomes 1 and -3 becomes 0.
  out = static_cast<int64_t>(v < 0 ? 0 : (v >= 1 ? 1 : 0));
  return out;
}

void Parameter::increment() {
  Variant value, max;
  getValue(value);
  getMax(max);
  // At the maximum nothing is set, so the controller is not called either.
  if (value.asInt64() < max.asInt64()) setValue(Variant(value.asInt64() + 1), true);
}

void Parameter::decrement() {
  Variant value, min;
  getValue(value);
  getMin(min);
  if (value.asInt64() > min.asInt64()) setValue(Variant(value.asInt64() - 1), true);
}

void Parameter::assign(IParameter* other, bool update) {
  if (!other) return;
  Variant value;
  // Strings have no range to compare, so the value is taken as it is.
  if (getType() == ParamType::kString) {
    setValue(other->getValue(value), update);
    return;
  }
  Variant a, b;
  getMin(a);
  other->getMin(b);
  bool same = a == b;
  if (same) {
    getMax(a);
    other->getMax(b);
    same = a == b;
  }
  // Equal ranges copy the value exactly, without a detour through float. Otherwise the relative
  // position is carried over: with linear mapping, 5 in 0..10 is 0.5 and becomes 50 in 0..100.
  if (same)
    setValue(other->getValue(value), update);
  else
    setNormalized(other->getNormalized(), update);
}

float Parameter::getNormalized() const {
  Variant value;
  return toNormalized(getValue(value));
}

void Parameter::setNormalized(float x, bool update) {
  if (!std::isfinite(x)) return;
  Variant value;
  setValue(fromNormalized(value, x), update);
}

float Parameter::toNormalized(const Variant& value) const {
  Variant a, b;
  getMin(a);
  getMax(b);
  double min = a.asDouble(), max = b.asDouble();
  // An empty range would divide by zero, so every value in it sits at position 0.
  if (max - min == 0) return 0.f;
  // In a range of -10..30 the value 0 gives 10 / 40 = 0.25.
  return ParamsMath::narrow((value.asDouble() - min) / (max - min));
}

Variant& Parameter::fromNormalized(Variant& out, float x) const {
  Variant a, b;
  getMin(a);
  getMax(b);
  double min = a.asDouble(), max = b.asDouble();
  // The inverse of toNormalized: 0.25 in -10..30 gives 0.25 * 40 - 10 = 0. The result is not
  // rounded here but left to setValue, so a toggle cuts a position of 0.9 to off.
  out = static_cast<double>(x) * (max - min) + min;
  return out;
}

void Parameter::setCurve(IParamCurve* curve) {
  if (curve == getCurve()) return;
  // Announced only when the new shape was really taken on. setName, by contrast, changes the shape
  // silently.
  if (reshape([&](ParamShape::Fields& f) { f.curve.assign(curve); })) signalChanged();
}

void Parameter::setFormatter(IFormatter* formatter) {
  if (formatter == getFormatter()) return;
  if (reshape([&](ParamShape::Fields& f) { f.formatter.assign(formatter); })) signalChanged();
}

void Parameter::valueToString(String& out, const Variant& value) const {
  const IFormatter* formatter = getFormatter();
  if (!formatter) {
    value.toString(out);
    return;
  }
  // Such a formatter works on the position within the range, so the value is converted first;
  // fromString converts the other way.
  if (formatter->getFlags() & IFormatter::kNormalized)
    formatter->print(out, Variant(static_cast<double>(toNormalized(value))));
  else
    formatter->print(out, value);
}

void Parameter::toString(String& out) const {
  Variant value;
  valueToString(out, getValue(value));
}

void Parameter::fromString(const String& text, bool update) {
  if (const IFormatter* formatter = getFormatter()) {
    Variant value;
    // Text the formatter cannot read leaves the value alone.
    if (!formatter->scan(value, text)) return;
    if (formatter->getFlags() & IFormatter::kNormalized)
      setNormalized(ParamsMath::narrow(value.asDouble()), update);
    else
      setValue(value, update);
    return;
  }
  Variant parsed;
  parsed.fromString(text);
  if (isNonFinite(parsed)) return;
  int32_t v = parsed.isInt() ? parsed.asInt() : (parsed.isFloat() ? toInt32(parsed) : 0);
  // Without a formatter only the number 1 switches on; "2" or a word that is no number switches
  // off.
  setValue(Variant(int64_t{v == 1 ? 1 : 0}), update);
}

void Parameter::textOf(const Variant& value, String& out) { value.toString(out); }

// Lets scripts and properties pass a number or a text for any type. For a list, the text "2" is
// read as index 2 even if some entry shows "2", while a word goes to fromString and is matched
// against the entries.
void Parameter::setValueFromVariant(const Variant& value, bool update) {
  int32_t type = getType();
  switch (type) {
    case ParamType::kToggle:
    case ParamType::kInteger:
    case ParamType::kList:
    case ParamType::kFloat: {
      if (value.isNumeric()) {
        setValue(value, update);
        return;
      }
      String text;
      textOf(value, text);
      if (type == ParamType::kFloat) {
        double d = 0;
        if (text.getFloatValue(d))
          setValue(Variant(d), update);
        else
          fromString(text, update);
      } else {
        int64_t i = 0;
        if (text.getIntValue(i))
          setValue(Variant(i), update);
        else
          fromString(text, update);
      }
      return;
    }
    case ParamType::kString: {
      String text;
      textOf(value, text);
      fromString(text, update);
      return;
    }
    default:
      setValue(value, update);
  }
}

// --- announcements ------------------------------------------------------------

void Parameter::notifyControllerObserver(const char* id) {
  // The flag is tested first, so parameters that did not ask for this skip the interface query on
  // each change.
  if (!hasFlag(ParamFlags::kNotifyController) || !controller_) return;
  if (auto observer = queryReference<IObserver>(controller_)) {
    // The ids are constants: a shared text, not a copy per change (meters
    // change many times a second).
    Message m{CString::constant(id)};
    observer->notify(asSubject(), m);
  }
}

void Parameter::signalChanged() {
  // The controller's observer is called directly and so hears of the change before the ordinary
  // observers are served.
  notifyControllerObserver(Signals::kChanged);
  Object::signalChanged();
}

void Parameter::signalRangeChanged() {
  notifyControllerObserver("rangeChanged");
  Message m(CString("rangeChanged"));
  GetSignalHandler()->signal(asSubject(), m);
}

void Parameter::signal(IMessage& message) {
  // Delivery is deferred, and the caller's message may be gone by then, so a copy is handed over.
  // If memory is short the signal is dropped.
  auto copy = adoptReference(new (std::nothrow) Message(message));
  if (!copy) return;
  deferSignal(copy.get());
}

// --- scripting ----------------------------------------------------------------

bool Parameter::getProperty(Variant& value, const CString& name) {
  if (name == "type") {
    value = getType();
  } else if (name == "value") {
    getValue(value);
  } else if (name == "min") {
    getMin(value);
  } else if (name == "max") {
    getMax(value);
  } else if (name == "default") {
    getDefault(value);
  } else if (name == "name") {
    value = Variant(String(getName().str(), TextEncoding::ASCII));
  } else if (name == "string") {
    String text;
    toString(text);
    value = Variant(text);
  } else if (name == "enabled") {
    value = isEnabled();
  } else if (name == "signalAlways") {
    value = hasFlag(ParamFlags::kSignalAlways);
  } else {
    return false;
  }
  return true;
}

bool Parameter::setProperty(const CString& name, const Variant& value) {
  if (name == "value") {
    // Property writes pass no update, so they do not ask for the controller to be called. A script
    // that wants that uses the method "setValue" with its second argument true.
    setValueFromVariant(value, false);
  } else if (name == "min") {
    setMin(value);
  } else if (name == "max") {
    setMax(value);
  } else if (name == "default") {
    setDefault(value);
  } else if (name == "name") {
    setName(CString(value.asString(), TextEncoding::ASCII));
  } else if (name == "string") {
    String text;
    textOf(value, text);
    fromString(text, false);
  } else if (name == "enabled") {
    enable(value.asBool());
  } else if (name == "signalAlways") {
    setFlag(ParamFlags::kSignalAlways, value.asBool());
  } else {
    return false;
  }
  return true;
}

bool Parameter::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  const int32_t argc = message.getArgCount();
  if (method == "setValue") {
    // The second argument may be left out, which means no update.
    setValueFromVariant(message.getArg(0), argc > 1 && message.getArg(1).asBool());
  } else if (method == "fromString") {
    String text;
    textOf(message.getArg(0), text);
    fromString(text, message.getArg(1).asBool());
  } else if (method == "setNormalized") {
    setNormalized(ParamsMath::narrow(message.getArg(0).asDouble()), message.getArg(1).asBool());
  } else if (method == "getNormalized") {
    result = static_cast<double>(getNormalized());
  } else if (method == "setFormatter") {
    // An argument that is no formatter yields null, which removes the current one.
    setFormatter(queryReference<IFormatter>(message.getArg(0).asObject()).get());
  } else if (method == "setCurve") {
    if (argc < 1) {
      // Without a name the call counts as handled and the curve stays.
      result = int32_t{0};
      return true;
    }
    CString curveName;
    message.getArg(0).toCString(curveName);
    // The created reference lives only until the end of this statement; the shape keeps its own.
    setCurve(ParamCurveRegistry::instance().createCurve(curveName.str()).get());
  } else if (method == "isType") {
    CString className(message.getArg(0).asString(), TextEncoding::ASCII);
    const ClassInfo* info = ClassRegistry::instance().findClass(className.str());
    // An unknown class name answers false instead of failing the call.
    result = info != nullptr && canCast(info);
  } else {
    return false;
  }
  return true;
}
