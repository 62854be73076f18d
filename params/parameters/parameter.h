#pragma once

#include <cstdint>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/paramshape.h"

class Message;

/// The base parameter, itself a usable toggle (on/off) whose value and
/// default live in two bits of the flag word.
///
/// Holds one reference to its shape (ParamShape: name, curve, formatter,
/// range, default and step count), which parameters of the same shape
/// share; changing any of these takes the shape with the new fields. Lends
/// its controller pointer (set by the owner; never retained): the controller
/// is forgotten by every parameter when the controller is destroyed, so a
/// parameter that outlives its owner simply has no controller.
///
/// Value changes: observers hear "changed" later from the run loop; with
/// kNotifyController the controller's observer interface hears it at once,
/// first. The controller's paramChanged runs only for callers that ask for an
/// update. A non-finite number (NaN, infinity) is never stored: setValue,
/// setNormalized, setDefault and the range setters refuse it and keep what
/// they had.
///
/// GUI thread only.
class Parameter : public Object, public IParameter {
  DECLARE_CLASS(Parameter, Object)
 public:
  /// An off toggle named name (copied); tag -1, flags 0, state 0, no
  /// controller, curve or formatter.
  explicit Parameter(const CString& name = CString());
  /// Copies tag, flags and state; shares the shape (name, curve, formatter
  /// and range); the copy has no controller.
  Parameter(const Parameter& other);
  /// Signals "destroyed" to the observers at once, drops pending messages of
  /// and to it, releases formatter and curve, and leaves its controller's
  /// list.
  ~Parameter() override;

  /// IParameter (retained), then the Object interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // --- IParameter ---
  int32_t getType() const override { return ParamType::kToggle; }
  /// A copy: the shape that holds the name goes when the parameter takes
  /// another (any setter of its name, curve, formatter, range, default or
  /// step count).
  CString getName() const override { return shape().name; }
  void setName(const CString& name) override;
  bool isEnabled() const override { return !hasFlag(ParamFlags::kDisabled); }
  void enable(bool on) override;
  bool hasFlag(uint32_t mask) const override { return (flags_ & mask) != 0; }
  /// Nothing when clearing bits none of which is set, or setting bits any of
  /// which is set; otherwise sets or clears all of mask, and signals
  /// "changed" when mask holds kBipolar, kReversed or kDisplay.
  void setFlag(uint32_t mask, bool on) override;
  int32_t getState() const override { return state_; }
  void setState(int32_t state) override;
  void setController(IParameterController* controller, int32_t tag) override;
  int32_t getTag() const override { return tag_; }
  IParameterController* getController() const override { return controller_; }
  void performUpdate() override;
  void beginEdit() override;
  void endEdit() override;
  IParameter* getOriginal() override { return this; }
  int32_t resolve() override;
  Variant& getValue(Variant& out) const override;
  void setValue(const Variant& value, bool update) override;
  void getMin(Variant& out) const override;
  void getMax(Variant& out) const override;
  void setMin(const Variant& value) override;
  void setMax(const Variant& value) override;
  void getDefault(Variant& out) const override;
  void setDefault(const Variant& value) override;
  Variant& constrain(Variant& out, const Variant& value) const override;
  bool canIncrement() const override { return getType() != ParamType::kString; }
  int32_t getStepCount() const override { return 1; }
  bool setStepCount(int32_t count) override { return count == 1; }
  void increment() override;
  void decrement() override;
  void assign(IParameter* other, bool update) override;
  float getNormalized() const override;
  void setNormalized(float x, bool update) override;
  float toNormalized(const Variant& value) const override;
  Variant& fromNormalized(Variant& out, float x) const override;
  /// Shared by every parameter of the shape: lent const.
  const IParamCurve* getCurve() const override { return shape().curve.get(); }
  void setCurve(IParamCurve* curve) override;
  const IFormatter* getFormatter() const override { return shape().formatter.get(); }
  void setFormatter(IFormatter* formatter) override;
  void valueToString(String& out, const Variant& value) const override;
  // Hides Object::toString(String&, int32_t) on purpose: through the
  // parameter, one argument means the parameter's value text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  void toString(String& out) const override;
#pragma GCC diagnostic pop
  void fromString(const String& text, bool update) override;

  // --- announcements ---
  /// "changed": the controller's observer at once when kNotifyController is
  /// set, then every observer from the run loop.
  void signalChanged() override;
  /// "rangeChanged": as signalChanged, but every observer hears it at once.
  void signalRangeChanged();
  /// A parameter never delivers a handed message at once: a copy is queued
  /// for its observers (delivered from the run loop).
  void signal(IMessage& message) override;

  /// Sets a value that may arrive as text (restored settings, scripts): for
  /// toggles, integers and lists a number goes to setValue as is and text is
  /// parsed as a decimal integer (else handed to fromString); floats parse
  /// text as a double; strings take the text form through fromString; the
  /// other types hand the value to setValue unchanged.
  void setValueFromVariant(const Variant& value, bool update);

  // --- scripting ---
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

  /// The parameter's interface pointer (lent).
  IParameter* asParameter() { return static_cast<IParameter*>(this); }

  /// Clears every controller slot that names controller (called when the
  /// controller is destroyed).
  static void forgetController(IParameterController* controller);
  /// Points slot (a lent controller field of a parameter, alias or proxy
  /// handler) at controller (null allowed) and keeps it known, so that the
  /// slot is cleared when the controller is destroyed. The slot's owner must
  /// call lendController(slot, nullptr) before the slot's memory goes. When
  /// memory is short the slot stays null.
  static void lendController(IParameterController*& slot, IParameterController* controller);

 protected:
  /// A parameter of the shape of fields (see ParamShape::of).
  explicit Parameter(const ParamShape::Fields& fields);
  /// Fields named name over min..max with default def and steps steps.
  static ParamShape::Fields shapeFields(const CString& name, double min, double max, double def, int32_t steps);
  /// Its shape's fields (those of no shape when memory ran out making one).
  const ParamShape::Fields& shape() const { return shape_ ? shape_->get() : ParamShape::none(); }
  /// Takes the shape of its fields as change(fields) leaves them; false,
  /// nothing changed, when memory runs out.
  template <class Change>
  bool reshape(Change change);

  /// Steps 3 to 7 of every value assignment: changed tells whether the new
  /// value differs, store stores it. The caller has cleared kValueCleared.
  /// With directUpdate the final update calls the controller's paramChanged
  /// itself rather than performUpdate.
  template <class Store>
  void applyValue(bool changed, bool update, Store store, bool directUpdate = false);
  /// The controller's paramChanged when there is a controller.
  void callController();
  /// Sets or clears flag bits without any signal.
  void changeFlags(uint32_t mask, bool on) { flags_ = on ? (flags_ | mask) : (flags_ & ~mask); }
  /// True when value is a NaN or infinite double (never stored).
  static bool isNonFinite(const Variant& value);
  /// The value as a 32-bit integer: an integer's low 32 bits, a double
  /// truncated toward zero (then its low 32 bits), anything else 0.
  static int32_t toInt32(const Variant& value);
  /// Text to a Variant: the "value" text of scripts and settings.
  static void textOf(const Variant& value, String& out);

 private:
  /// Sends a message with id to the controller's observer interface at
  /// once, when kNotifyController is set and the controller has one.
  void notifyControllerObserver(const char* id);

  // Pointers first: the 32-bit fields end the class, so the first 32-bit
  // field of a subclass (an integer's value) fills the tail padding.
  IParameterController* controller_ = nullptr;
  ObjectReference<ParamShape> shape_;
  int32_t tag_ = -1;
  uint32_t flags_ = 0;
  int32_t state_ = 0;
};

template <class Change>
bool Parameter::reshape(Change change) {
  ParamShape::Fields fields = shape();
  change(fields);
  ObjectReference<ParamShape> next = ParamShape::of(fields);
  if (!next) return false;
  shape_ = std::move(next);
  return true;
}

template <class Store>
void Parameter::applyValue(bool changed, bool update, Store store, bool directUpdate) {
  if (!changed) {
    if (hasFlag(ParamFlags::kSignalAlways)) {
      signalChanged();
      if (update) performUpdate();
    }
    return;
  }
  if (update && (hasFlag(ParamFlags::kUpdateBefore) ||
                 (hasFlag(ParamFlags::kUpdateBeforeUnlessEditing) && !hasFlag(ParamFlags::kEditing))))
    performUpdate();
  store();
  signalChanged();
  if (update) directUpdate ? callController() : performUpdate();
}
