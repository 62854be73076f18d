#pragma once

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/iparameter.h"

/// A parameter without a value of its own: it stands for another parameter
/// (its original) and forwards almost every operation to it, keeping its own
/// name, tag, controller and the flags kStorable, kPublic and
/// kNotifyController. Without an original every operation answers a fixed
/// fallback (value 0, range 0..-1, empty text).
///
/// The alias observes its original instead of retaining it: it re-signals
/// every message of the original as its own (at once), and when the original
/// is destroyed it drops it and signals "originalDestroyed". An original
/// whose chain of aliases leads back to this alias is refused, so a chain
/// always ends. The controller is lent, like a parameter's, and forgotten
/// when it is destroyed first.
///
/// GUI thread only.
class AliasParam : public Object, public IParameter, public IAliasParam {
  DECLARE_CLASS(AliasParam, Object)
 public:
  /// The argument of the "changed" that announces a new original ('Orig').
  static constexpr int64_t kOriginalChanged = 0x4F726967;

  /// No original, tag 0, flags 0, no controller.
  explicit AliasParam(const CString& name = CString());
  /// Same name, tag, own flags and controller; observes the same original
  /// (announcing nothing), so the copy never outlives its original's
  /// pointer.
  AliasParam(const AliasParam& other);
  /// Drops the original (announcing "changed" to the observers when there
  /// was one, but not to the controller), then signals "destroyed".
  ~AliasParam() override;

  /// IParameter and IAliasParam (retained), the Object interfaces, then
  /// whatever the original answers.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IAliasParam
  /// Nothing for this alias itself, the current original, or a parameter
  /// whose chain of aliases leads back here. Otherwise re-points the alias
  /// and signals "changed" (kOriginalChanged) to the controller's observer
  /// (with kNotifyController) and to all observers.
  void setOriginal(IParameter* original) override;

  /// The original set by setOriginal (not followed through a chain), lent.
  IParameter* getDirectOriginal() const { return original_; }

  // --- IParameter ---
  int32_t getType() const override;
  CString getName() const override { return name_; }
  void setName(const CString& name) override { name_ = name; }
  bool isEnabled() const override;
  void enable(bool on) override;
  bool hasFlag(uint32_t mask) const override;
  void setFlag(uint32_t mask, bool on) override;
  int32_t getState() const override;
  void setState(int32_t state) override;
  void setController(IParameterController* controller, int32_t tag) override;
  int32_t getTag() const override { return tag_; }
  IParameterController* getController() const override { return controller_; }
  void performUpdate() override;
  void beginEdit() override;
  void endEdit() override;
  IParameter* getOriginal() override;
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
  bool canIncrement() const override;
  int32_t getStepCount() const override;
  bool setStepCount(int32_t count) override;
  void increment() override;
  void decrement() override;
  void assign(IParameter* other, bool update) override;
  float getNormalized() const override;
  void setNormalized(float x, bool update) override;
  float toNormalized(const Variant& value) const override;
  Variant& fromNormalized(Variant& out, float x) const override;
  const IParamCurve* getCurve() const override;
  void setCurve(IParamCurve* curve) override;
  const IFormatter* getFormatter() const override;
  void setFormatter(IFormatter* formatter) override;
  void valueToString(String& out, const Variant& value) const override;
  // Hides Object::toString(String&, int32_t) on purpose: through the
  // parameter, one argument means the parameter's value text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  void toString(String& out) const override;
#pragma GCC diagnostic pop
  void fromString(const String& text, bool update) override;

  // IObserver: the original's messages.
  void notify(ISubject* subject, IMessage& message) override;

  // --- scripting: forwarded to the original; "setOriginal" (param) ---
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

  IParameter* asParameter() { return static_cast<IParameter*>(this); }

  /// Fills the class record's method table: "setOriginal", then the rows of
  /// Parameter, ListParam and ImageProvider. Runs once (the "AliasParam"
  /// kernel initializer); later calls do nothing. Always true.
  static bool buildMethodTable();

 private:
  static constexpr uint32_t kOwnFlags = 0x40 | 0x100 | 0x1000;

  /// Tells the controller's observer (with kNotifyController) and then all
  /// observers, at once.
  void announce(IMessage& message);
  /// Switches observation to p without announcing anything.
  void observe(IParameter* p);
  /// True when p's chain of aliases reaches this alias.
  bool leadsHere(IParameter* p) const;

  int32_t tag_ = 0;
  uint32_t flags_ = 0;
  MutableCString name_;
  IParameter* original_ = nullptr;
  ISubject* originalSubject_ = nullptr;
  IParameterController* controller_ = nullptr;
};
