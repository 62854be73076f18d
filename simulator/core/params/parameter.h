#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "simulator/core/components/typedobject.h"
#include "simulator/core/params/iparamobserver.h"
#include "simulator/core/params/paramdescriptor.h"

namespace Core {
class Formatter;
}

namespace Core::Portable {

// A value of a component, made from one descriptor row: the base of the
// simulator's parameter family. Cast accepts 'Para'.
//
// Ownership: a parameter lends its row (the static row, or a private copy it
// makes and owns as soon as a range field changes), borrows its unit
// formatter from the process-wide formatter registry, and borrows its owner
// and its observers, who must remove themselves or outlive it. It is created
// by `ParameterList::create` and deleted by its list.
//
// Every setter does nothing when nothing changes, and refuses values that
// are not finite (NaN, infinities), keeping the old value. After a real
// change a setter with the edit flag calls `performEdit` (owner kind 2),
// then tells the owner kind 3 when the parameter notifies its owner, then
// every observer kind 3.
//
// Setters do not look at the read-only flag: the device side writes every
// parameter. Whoever applies a write that comes from a client asks
// `acceptsWrite(kClientWrite)` first: the one rule for client writes.
class Parameter : public TypedObject {
 public:
  // Parameter state flags.
  enum StateFlags : uint32_t {
    kPrivateRow = 1,  // the row is a private copy owned by the parameter
    kDisabled = 2,
    kEditing = 4,
    kNotifyOwner = 8,       // the owner hears kinds 3 and 4 too
    kDestroyAnnounced = 16  // observers have heard kind 5
  };

  // Who asks to write the parameter (see `acceptsWrite`).
  enum WriteOrigin : int {
    kDeviceWrite = 0,  // the simulator itself: restore, meters, resets
    kClientWrite = 1   // a value, text, step or colour from a client
  };

  // `row` is lent and must outlive the parameter unless it is replaced by a
  // private copy. The unit formatter is looked up by the row's unit name.
  explicit Parameter(const ParamDescriptor* row);

  // Tells the observers kind 5 (unless `announceDestruction` did), then
  // frees the private row copy.
  ~Parameter() override;

  // Answers this for 'Para', null for anything else.
  void* cast(TypeId type) override;

  // The parameter that holds the value: this one; an alias gives its
  // target's (null when it has none).
  virtual Parameter* resolve();

  virtual void beginEdit();  // flag 4 on, owner kind 0
  virtual void endEdit();    // flag 4 off, owner kind 1
  virtual bool isEditing() const;
  virtual void performEdit();  // owner kind 2
  virtual bool isEnabled() const;
  virtual void setEnabled(bool state);  // on a change: owner kind 3 (if notifying), observers kind 3
  virtual int32_t getUserValue() const;
  virtual void setUserValue(int32_t value);  // on a change: as setEnabled
  virtual bool isReadOnly() const;           // row flag 1
  virtual bool isNumeric() const;            // numeric and list parameters

  // Range fields of the row; 0 for parameters without a numeric value.
  virtual float getMin() const = 0;
  virtual float getMax() const = 0;
  virtual float getDefault() const = 0;
  // The value as a float; 0 for parameters without a numeric value.
  virtual float getValue() const = 0;
  // 1 / step truncated toward zero in single precision (0.002 gives 499);
  // 0 when the step is 0.
  virtual int getStepCount() const = 0;

  // Change the row (into a private copy). A new minimum above the value,
  // or maximum below it, moves the value there without the edit flag;
  // otherwise the observers hear kind 3. Non-finite limits are refused.
  virtual void setMin(float value) = 0;
  virtual void setMax(float value) = 0;
  virtual void setDefault(float value) = 0;

  // Clamp to the range, round by type (toggle 0/1, integer and list half
  // away from zero), store and notify on a change.
  virtual void setValue(float value, bool edit) = 0;
  // Back to the default (the empty text for strings, 0 for colours).
  virtual void reset(bool edit) = 0;
  // The value as 0 to 1, through the curve when there is one.
  virtual float getNormalized() const = 0;
  // The value from a position through the curve (or linearly); not clamped
  // here, `setValue` clamps the result.
  virtual void setNormalized(float value, bool edit) = 0;
  // `count` steps up or down; edit flag on. A float steps evenly in
  // normalised space.
  virtual void increment(int count) = 0;
  virtual void decrement(int count) = 0;
  // Writes the value as text into `buffer` (at most size - 1 characters and
  // a NUL; nothing when size <= 0). Buffers of this system hold 256 bytes.
  virtual void getString(char* buffer, int size) const = 0;
  // Sets the value from text; text nobody understands changes nothing.
  // A null text counts as empty.
  virtual void setString(const char* text, bool edit) = 0;

  // --- non-virtual ---

  // Whether a write from `origin` may be applied: the device may always
  // write; a client may not write private or disabled parameters, nor
  // read-only ones unless they are persistent too (the graphic EQ's band
  // gains: settings the application writes). An alias answers for its
  // target (false without one).
  bool acceptsWrite(WriteOrigin origin);

  // The row: the static one or the private copy. Lent.
  const ParamDescriptor* getDescriptor() const { return row; }
  // True while the row is the caller's static row, so its name outlives
  // the parameter.
  bool hasStaticRow() const { return (stateFlags & kPrivateRow) == 0; }
  const char* getName() const { return row->name; }
  int32_t getNameHash() const { return nameHash; }
  int32_t getType() const { return row->type; }
  int32_t getId() const { return row->id; }
  uint32_t getFlags() const { return row->flags; }
  bool isPersistent() const { return (row->flags & ParamDescriptor::kPersistent) != 0; }
  bool isPrivate() const { return (row->flags & ParamDescriptor::kPrivate) != 0; }
  uint32_t getStateFlags() const { return stateFlags; }

  // The unit formatter from the registry, or null. Lent.
  Core::Formatter* getFormatter() const { return formatter; }

  // The owning component's observer part. Lent; null until set.
  IParamObserver* getOwner() const { return owner; }
  void setOwner(IParamObserver* newOwner) { owner = newOwner; }
  // Whether the owner hears kinds 3 and 4 (state flag 8).
  void setNotifyOwner(bool state);
  bool notifiesOwner() const { return (stateFlags & kNotifyOwner) != 0; }

  // Registers an observer (lent; it must remove itself before it dies).
  // False when it is null, already registered, or the list cannot grow.
  [[nodiscard]] bool addObserver(IParamObserver* observer);
  // False when it was not registered.
  bool removeObserver(IParamObserver* observer);
  int countObservers() const;

  // Tells every observer `kind`. Works on a copy of the list, so observers
  // may remove themselves while they are called.
  void notify(int kind);
  // Tells the observers kind 5, once. Whoever deletes a parameter calls it
  // first (the list does), so that observers still meet the whole object;
  // from the base destructor they would meet only its base part.
  virtual void announceDestruction();

  // djb2 of a name: 5381, then for each byte hash * 33 + the byte as a
  // signed 8-bit number, wrapping in 32 bits. A null name gives 0.
  static int32_t hashName(const char* name);

 protected:
  // Tells the owner `kind` when there is one.
  void notifyOwner(int kind);
  // The end of every setter after a real change: performEdit when `edit`,
  // owner kind 3 when notifying, observers kind 3.
  void changed(bool edit);
  // Replaces the static row by a private copy it owns. False (nothing
  // changed) when memory is short.
  [[nodiscard]] bool makeRowPrivate();
  // Writable access to the private copy; call makeRowPrivate first.
  ParamDescriptor* privateRow() { return const_cast<ParamDescriptor*>(row); }

  uint32_t stateFlags = 0;
  int32_t userValue = 0;
  int32_t nameHash = 0;
  const ParamDescriptor* row = nullptr;
  Core::Formatter* formatter = nullptr;
  IParamObserver* owner = nullptr;
  Core::Vector<IParamObserver*> observers;

 private:
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;
};

}  // namespace Core::Portable
