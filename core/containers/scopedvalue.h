#pragma once
// Sets a variable for the duration of a scope and writes the saved value back
// when the scope ends.

template <class T>
class ScopedValue {
 public:
  /// Remembers variable's current value, then sets it to value. variable is
  /// lent and must outlive the guard.
  ScopedValue(T& variable, const T& value) : variable_(&variable), saved_(variable) { variable = value; }
  ~ScopedValue() { *variable_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T* variable_;
  T saved_;
};
