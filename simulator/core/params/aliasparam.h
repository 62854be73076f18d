#pragma once

#include "simulator/core/params/parameter.h"

namespace Core::Portable {

// A parameter that stands for another one (row type 5). Cast accepts 'APar'
// and 'Para'. Every operation from `resolve` on goes to the target; without
// a target the getters give 0, false or the empty text and the setters do
// nothing.
//
// The target is borrowed: the alias registers itself as its observer, and
// when the target is destroyed the alias lets go of it and reports kind 3.
// Target changes come through as kind 3, range changes as kind 4, each to
// the owner (when notifying) and the alias's observers.
class AliasParam : public Parameter, public IParamObserver {
 public:
  explicit AliasParam(const ParamDescriptor* row);
  // Lets go of the target the same way as when it is destroyed.
  ~AliasParam() override;

  // 'APar' and 'Para', through either base.
  void* cast(TypeId type) override;

  // Attaches to `target` (lent; null detaches), leaving the previous one.
  // False, with nothing changed, when the target is this alias, resolves
  // to it, or cannot take another observer.
  [[nodiscard]] bool setTarget(Parameter* target);
  Parameter* getTarget() const { return target; }

  Parameter* resolve() override;
  void beginEdit() override;
  void endEdit() override;
  bool isEditing() const override;
  void performEdit() override;
  bool isEnabled() const override;
  void setEnabled(bool state) override;
  int32_t getUserValue() const override;
  void setUserValue(int32_t value) override;
  bool isReadOnly() const override;
  bool isNumeric() const override;
  float getMin() const override;
  float getMax() const override;
  float getDefault() const override;
  float getValue() const override;
  int getStepCount() const override;
  void setMin(float value) override;
  void setMax(float value) override;
  void setDefault(float value) override;
  void setValue(float value, bool edit) override;
  void reset(bool edit) override;
  float getNormalized() const override;
  void setNormalized(float value, bool edit) override;
  void increment(int count) override;
  void decrement(int count) override;
  void getString(char* buffer, int size) const override;
  void setString(const char* text, bool edit) override;

  // From the target.
  void paramChanged(Parameter* parameter, int kind) override;

  // Lets go of the target (kind 3), then tells the observers kind 5.
  void announceDestruction() override;

 private:
  void detach();

  Parameter* target = nullptr;
};

}  // namespace Core::Portable
