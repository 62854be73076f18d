/*
 * Keeps a text in a fixed buffer inside the parameter and reports real changes through the base
 * class. setString is the path by which the text changes, and reset goes through it too, so
 * resetting a text already at its default notifies nobody.
 */
#include "simulator/core/params/stringparam.h"

#include <cstring>

namespace Core::Portable {

StringParam::StringParam(const ParamDescriptor* descriptor) : Parameter(descriptor) {}

StringParam::~StringParam() { delete[] defaultText; }

void* StringParam::cast(TypeId type) {
  if (type == typeId("SPar")) return static_cast<StringParam*>(this);
  return Parameter::cast(type);
}

float StringParam::getMin() const { return 0.f; }
float StringParam::getMax() const { return 0.f; }
float StringParam::getDefault() const { return 0.f; }
float StringParam::getValue() const { return 0.f; }
int StringParam::getStepCount() const { return 0; }
void StringParam::setMin(float) {}
void StringParam::setMax(float) {}
void StringParam::setDefault(float) {}
void StringParam::setValue(float, bool) {}
float StringParam::getNormalized() const { return 0.f; }
void StringParam::setNormalized(float, bool) {}
void StringParam::increment(int) {}
void StringParam::decrement(int) {}

void StringParam::reset(bool edit) { setString(defaultText != nullptr ? defaultText : "", edit); }

void StringParam::getString(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return;
  size_t length = std::strlen(text);
  // Leaves one byte for the NUL: with size 4, "hello" is cut to "hel".
  if (length > size_t(size - 1)) length = size_t(size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

void StringParam::setString(const char* newText, bool edit) {
  if (newText == nullptr) newText = "";
  size_t length = strnlen(newText, kMaxLength);
  // The second test catches a shorter text: with "abc" stored, "ab" matches over 2 characters, but
  // text[2] is 'c', so it counts as a change.
  if (std::strncmp(text, newText, length) == 0 && text[length] == '\0') return;
  std::memcpy(text, newText, length);
  text[length] = '\0';
  // Called after the text is stored, so observers that read it back get the new one.
  changed(edit);
}

}  // namespace Core::Portable
