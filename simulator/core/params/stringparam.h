#pragma once

#include "simulator/core/params/parameter.h"

namespace Core::Portable {

// A text parameter (row type 4) of at most 255 characters, starting empty.
// Cast accepts 'SPar' and 'Para'. Its numeric operations give 0 and change
// nothing.
class StringParam : public Parameter {
 public:
  static constexpr int kMaxLength = 255;

  explicit StringParam(const ParamDescriptor* row);
  ~StringParam() override;

  void* cast(TypeId type) override;

  float getMin() const override;
  float getMax() const override;
  float getDefault() const override;
  float getValue() const override;
  int getStepCount() const override;
  void setMin(float value) override;
  void setMax(float value) override;
  void setDefault(float value) override;
  void setValue(float value, bool edit) override;
  // Back to the default text (empty in this system).
  void reset(bool edit) override;
  float getNormalized() const override;
  void setNormalized(float value, bool edit) override;
  void increment(int count) override;
  void decrement(int count) override;
  // Copies at most size - 1 characters and a NUL.
  void getString(char* buffer, int size) const override;
  // Stores the first 255 bytes of `text` (null counts as empty) when it
  // differs from the current text.
  void setString(const char* text, bool edit) override;

  // The current text, always NUL-terminated. Lent.
  const char* getText() const { return text; }

 protected:
  char text[kMaxLength + 1] = {};
  char* defaultText = nullptr;  // owned; nothing in this system sets one
};

}  // namespace Core::Portable
