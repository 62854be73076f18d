#pragma once
// The parameter interface and the callbacks of a parameter's owner.

#include <cstdint>

#include "platform/text/iunknown.h"

class CString;
class String;
class Variant;
class IParamCurve;
class IFormatter;
class IParameter;

/// The parameter flag word.
namespace ParamFlags {
enum : uint32_t {
  kUpdateBefore = 0x2,                  ///< setValue with update also calls the controller before storing
  kSignalAlways = 0x4,                  ///< signal (and update) even when the value does not change
  kBipolar = 0x8,                       ///< the display position maps around the centre
  kReversed = 0x10,                     ///< the display position runs from max to min
  kDisplay = 0x20,                      ///< no meaning beyond its change signal
  kStorable = 0x40,                     ///< saved and restored with the component
  kLinkable = 0x80,                     ///< copied between linked speakers
  kPublic = 0x100,                      ///< synchronized with the device
  kMutable = 0x200,                     ///< device model flag
  kReadOnly = 0x400,                    ///< views treat the parameter as not editable
  kUserEdit = 0x800,                    ///< set by the device client around a user edit
  kNotifyController = 0x1000,           ///< the controller's observer hears "changed" first
  kValueCleared = 0x2000,               ///< cleared by every value assignment
  kUpdateBeforeUnlessEditing = 0x4000,  ///< kUpdateBefore, only outside an edit
  kToggleValue = 0x1000000,             ///< value of a plain toggle
  kToggleDefault = 0x2000000,           ///< default of a plain toggle
  kDisabled = 0x4000000,                ///< isEnabled answers false
  kEditing = 0x8000000,                 ///< between beginEdit and endEdit
  /// Bits whose change signals "changed".
  kSignalledFlags = kBipolar | kReversed | kDisplay,
};
}  // namespace ParamFlags

/// The code getType answers.
namespace ParamType {
enum : int32_t {
  kToggle = 0,
  kInteger = 1,
  kFloat = 2,
  kString = 3,
  kList = 4,
  kCommand = 5,
  kColor = 6,
  kImage = 7,
};
}  // namespace ParamType

/// The callbacks of a parameter's owner (every component implements it).
///
/// A parameter keeps its controller as a lent pointer. So that a parameter
/// that outlives its controller never calls it, destroying any
/// implementation of this interface clears the controller of every
/// parameter that still names it (see Parameter::setController).
class IParameterController : public IUnknown {
 public:
  static constexpr UID iid{0x31971683, 0x812B, 0x4ECE, 0x91, 0xEC, 0x79, 0xFB, 0xBD, 0x1C, 0xEA, 0xF0};

  /// The value of parameter was changed by a caller that asked for an
  /// update. Parameters ignore the answer.
  virtual bool paramChanged(IParameter* parameter) = 0;
  /// A user edit of parameter begins (true) or ends (false).
  virtual void paramEdit(IParameter* parameter, bool begin) = 0;

 protected:
  IParameterController() = default;
  IParameterController(const IParameterController&) = default;
  IParameterController& operator=(const IParameterController&) = default;
  /// Detaches every parameter whose controller this is.
  ~IParameterController();
};

/// Resolves a parameter to a number, for whoever asks resolve().
class IParamResolver : public IUnknown {
 public:
  static constexpr UID iid{0x91B1C554, 0x2717, 0x447F, 0x86, 0x6A, 0x37, 0x66, 0x07, 0xF8, 0x81, 0x06};
  virtual int32_t resolveParameter(IParameter* parameter) = 0;

 protected:
  ~IParamResolver() = default;
};

/// Objects registered under names (a plain component answers none).
class INamedObjectProvider : public IUnknown {
 public:
  static constexpr UID iid{0xE28156BC, 0x674A, 0x4663, 0x81, 0xE3, 0x77, 0x27, 0x46, 0x37, 0xF2, 0x26};
  /// The object registered under name (lent), or null.
  virtual IUnknown* getNamedObject(const CString& name) = 0;

 protected:
  ~INamedObjectProvider() = default;
};

/// A typed value with a name, tag, flag word, range, default, optional curve
/// and formatter, and a controller told of changes. Lent pointers are
/// answered by the getters; nothing reports an error: values out of range
/// are clamped, values of the wrong kind count as 0, non-finite numbers are
/// refused (the old value stays), text that does not parse changes nothing.
class IParameter : public IUnknown {
 public:
  static constexpr UID iid{0x0A9A3DD8, 0x1262, 0x4152, 0xBE, 0xFA, 0xCD, 0xCB, 0x8D, 0x1A, 0x1E, 0xF6};

  virtual int32_t getType() const = 0;
  /// A copy (sharing the text): it stays as it is whatever the parameter
  /// does later, a rename or a change of its shape included.
  virtual CString getName() const = 0;
  /// Copies name. No signal.
  virtual void setName(const CString& name) = 0;
  virtual bool isEnabled() const = 0;
  /// Signals "changed" when the state changes.
  virtual void enable(bool on) = 0;
  /// True when any bit of mask is set.
  virtual bool hasFlag(uint32_t mask) const = 0;
  /// Sets or clears all bits of mask unless already so (see Parameter).
  virtual void setFlag(uint32_t mask, bool on) = 0;
  virtual int32_t getState() const = 0;
  /// Signals "changed" when different.
  virtual void setState(int32_t state) = 0;
  /// controller is lent (not retained); tag is the owner's number.
  virtual void setController(IParameterController* controller, int32_t tag) = 0;
  virtual int32_t getTag() const = 0;
  /// Lent; null when none (or when it has gone).
  virtual IParameterController* getController() const = 0;
  /// Calls the controller's paramChanged when there is a controller.
  virtual void performUpdate() = 0;
  virtual void beginEdit() = 0;
  virtual void endEdit() = 0;
  /// The parameter that really holds the value (lent).
  virtual IParameter* getOriginal() = 0;
  /// The answer of the controller's resolver for the original; 0 without.
  virtual int32_t resolve() = 0;
  /// out = the value; answers out.
  virtual Variant& getValue(Variant& out) const = 0;
  virtual void setValue(const Variant& value, bool update) = 0;
  virtual void getMin(Variant& out) const = 0;
  virtual void getMax(Variant& out) const = 0;
  virtual void setMin(const Variant& value) = 0;
  virtual void setMax(const Variant& value) = 0;
  virtual void getDefault(Variant& out) const = 0;
  virtual void setDefault(const Variant& value) = 0;
  /// out = the value setValue would store; answers out.
  virtual Variant& constrain(Variant& out, const Variant& value) const = 0;
  virtual bool canIncrement() const = 0;
  virtual int32_t getStepCount() const = 0;
  virtual bool setStepCount(int32_t count) = 0;
  virtual void increment() = 0;
  virtual void decrement() = 0;
  /// Takes other's value (plain or normalised, see Parameter).
  virtual void assign(IParameter* other, bool update) = 0;
  virtual float getNormalized() const = 0;
  virtual void setNormalized(float x, bool update) = 0;
  virtual float toNormalized(const Variant& value) const = 0;
  virtual Variant& fromNormalized(Variant& out, float x) const = 0;
  /// Lent, not to be changed (parameters may share it); null when none.
  virtual const IParamCurve* getCurve() const = 0;
  /// Retains curve (null removes it).
  virtual void setCurve(IParamCurve* curve) = 0;
  /// Lent, not to be changed (parameters may share it); null when none.
  virtual const IFormatter* getFormatter() const = 0;
  /// Retains formatter (null removes it).
  virtual void setFormatter(IFormatter* formatter) = 0;
  virtual void valueToString(String& out, const Variant& value) const = 0;
  virtual void toString(String& out) const = 0;
  virtual void fromString(const String& text, bool update) = 0;

 protected:
  ~IParameter() = default;
};
